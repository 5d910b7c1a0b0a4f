#pragma once

#include "features/menu/prep_station.h"

#include <QString>

class Translations;

// The station's name as the menu shows it (chips, the editor's choice).
QString stationText(const Translations &tr, PrepStation station);
