#pragma once

#include "features/kitchen/station.h"
#include "models/json.h"

// The station a category's lines are prepared at: the kitchen's own station type.
using PrepStation = Station;

// The station of that exact name; anything else, a value that is not text and no value at all
// read as kitchen.
PrepStation parsePrepStation(const Json *value);
