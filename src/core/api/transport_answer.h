#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <optional>

// A successful answer (status 200 to 299) with its raw body and headers. Qt joins the values
// of a repeated header with ", ", so a header appears here once.
struct TransportAnswer {
  int status = 0;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;

  // The value of a header, any capitals; none when the answer has no such header.
  std::optional<QByteArray> header(QByteArrayView name) const {
    for (const auto &[key, value] : headers)
      if (name.compare(key, Qt::CaseInsensitive) == 0) return value;
    return std::nullopt;
  }
};
