#pragma once

#include <nlohmann/json.hpp>

// The one wire JSON type. It keeps key order and tells 4 from 4.0, which the server's
// answers rely on and Qt's QJsonDocument loses.
using Json = nlohmann::ordered_json;
