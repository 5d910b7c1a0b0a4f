/*
 * Maps a station to its translated menu name; kitchen leaves the switch and shares the last return
 * with unlisted values.
 */
#include "features/menu/station_text.h"

#include "core/i18n/translations.h"

QString stationText(const Translations &tr, PrepStation station) {
  switch (station) {
    case PrepStation::bar:
      return tr.text(TextKey(u"menu.station_bar"));
    case PrepStation::none:
      return tr.text(TextKey(u"menu.station_none"));
    case PrepStation::kitchen:
      break;
  }
  return tr.text(TextKey(u"menu.station_kitchen"));
}
