#pragma once

#include "core/realtime/realtime_event.h"

// Events after which the order screen's catalogue is stale, whatever their branch.
inline bool changesCatalog(const RealtimeEvent &event) {
  return event.type == u"catalog.changed" || event.type == u"product.availability_changed";
}
