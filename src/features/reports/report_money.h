#pragma once

#include <QString>

class Translations;

// An amount of a report in its currency, written for the UI language, as the money locale of
// every window follows it. Report blocks format before they are placed in a window.
QString reportMoney(const Translations &translations, qint64 minorUnits, const QString &currency);
