#pragma once

#include <QString>

#include "core/i18n/turkish_letters.h"

// qrFileName: the QR image's file name for a table ("Bahçe 1" gives "bahce-1-qr.png").
QString qrFileName(const QString &tableName);
