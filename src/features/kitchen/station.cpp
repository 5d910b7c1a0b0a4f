/*
 * Looks station names up with kitchen as the fallback, so unknown text still yields a station.
 */
#include "features/kitchen/station.h"

Station parseStation(QStringView text) {
  return enumFromName(text, Station::kitchen);
}
