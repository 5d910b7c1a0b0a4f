/*
 * Sends one HTTP request and blocks the caller in a local event loop until the reply finishes or
 * the timeout passes. The reply is then unpacked into a plain value, so nothing returned depends
 * on the network objects. Failures show up in the answer's fields instead of being thrown.
 */
#include "wire_client.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QTimer>

std::string WireAnswer::errorCode() const {
  if (!body.is_object() || !body.contains("error") || !body["error"].is_object()) return {};
  return body["error"].value("code", std::string());
}

WireAnswer WireClient::send(const QByteArray &method, const QString &path,
                            const std::optional<Json> &body, const QByteArray &bearer,
                            std::chrono::milliseconds timeout) {
  QUrl url = m_base;
  // setPath would encode a question mark as part of the path, so the query is split off:
  // "/products?branch_id=b-hall" gives "/products" and "branch_id=b-hall". Without one, left(-1)
  // returns the whole text.
  const qsizetype queryStart = path.indexOf(u'?');
  url.setPath(m_base.path() + path.left(queryStart));
  if (queryStart >= 0) url.setQuery(path.mid(queryStart + 1));
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer);
  const QByteArray payload = body ? QByteArray::fromStdString(body->dump()) : QByteArray();
  // The request reads its payload while the loop runs, so the buffer must live as long as the
  // reply; as its child it is deleted with it.
  auto *buffer = new QBuffer;
  buffer->setData(payload);
  buffer->open(QIODevice::ReadOnly);
  QNetworkReply *reply = m_network.sendCustomRequest(request, method, buffer);
  buffer->setParent(reply);

  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
  // A reply that is already finished would not emit the signal again, and the loop would sit until
  // the timeout.
  if (!reply->isFinished()) loop.exec();

  WireAnswer answer;
  if (!reply->isFinished()) {
    reply->abort();
    answer.error = QNetworkReply::TimeoutError;
  } else {
    answer.error = reply->error();
  }
  answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  answer.raw = reply->readAll();
  answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
  // Parsing is told not to throw; text that is not JSON comes back as discarded and is turned into
  // null below.
  answer.body = Json::parse(answer.raw.constBegin(), answer.raw.constEnd(), nullptr, false);
  if (answer.body.is_discarded()) answer.body = nullptr;
  reply->deleteLater();
  return answer;
}
