#pragma once

#include "models/bill_settings.h"
#include "models/json.h"

// BillSettings.toJson: the bill rules as the server takes them, all nine keys in this order.
Json billSettingsJson(const BillSettings &rules);
