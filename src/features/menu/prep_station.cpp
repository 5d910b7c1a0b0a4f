/*
 * Checks for missing or non-text JSON before parseStation sees the value.
 */
#include "features/menu/prep_station.h"

#include <QString>

PrepStation parsePrepStation(const Json *value) {
  if (!value || !value->is_string()) return PrepStation::kitchen;
  return parseStation(QString::fromStdString(value->get<std::string>()));
}
