#pragma once

#include <QString>

// foldTurkishLetter: a lower-case Turkish letter to its plain base letter (ç to c, ı to i …);
// every other character as it is.
QChar foldTurkishLetter(QChar letter);

// qrFileName: the QR image's file name for a table ("Bahçe 1" gives "bahce-1-qr.png").
QString qrFileName(const QString &tableName);
