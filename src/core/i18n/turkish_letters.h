#pragma once

#include <QChar>

// One Turkish letter (ç ğ ı ö ş ü, and â î û) to its plain base letter; others unchanged.
QChar foldTurkishLetter(QChar letter);
