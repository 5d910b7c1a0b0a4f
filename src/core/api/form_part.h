#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// One part of a multipart form: its own headers and its body.
struct FormPart {
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
};
