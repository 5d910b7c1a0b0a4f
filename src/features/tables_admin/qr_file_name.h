#pragma once

#include <QString>

// qrFileName: the QR image's file name for a table ("Bahçe 1" gives "bahce-1-qr.png").
QString qrFileName(const QString &tableName);
