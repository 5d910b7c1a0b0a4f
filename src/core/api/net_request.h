#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QUrl>

#include <utility>

// What goes out with one request besides its body: the address and the headers, in order. The
// network module makes Qt's own request of it.
struct NetRequest {
  QUrl url;
  QList<QPair<QByteArray, QByteArray>> headers;

  NetRequest() = default;
  explicit NetRequest(QUrl address) : url(std::move(address)) {}

  // Sets a header, replacing one of the same name (any capitals).
  void setHeader(const QByteArray &name, const QByteArray &value) {
    for (auto &[key, old] : headers) {
      if (QByteArrayView(name).compare(key, Qt::CaseInsensitive) == 0) {
        old = value;
        return;
      }
    }
    headers.append({name, value});
  }
};
