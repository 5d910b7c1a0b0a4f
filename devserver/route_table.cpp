/*
 * Keeps routes as lists of path segments and finds the first one, in the order added, that fits
 * both the path and the method of a request.
 */
#include "route_table.h"

#include <QUrl>

namespace {
QStringList segmentsOf(const QString &path) {
  return path.split(u'/', Qt::SkipEmptyParts);
}
}  // namespace

void RouteTable::add(const QByteArray &method, const QString &pattern, Access access,
                     RouteHandler handler, std::optional<BodyShape> shape) {
  m_routes.push_back({method, segmentsOf(pattern), access, std::move(handler), std::move(shape)});
}

std::optional<RouteTable::Match> RouteTable::find(const QByteArray &method, const QString &apiPath,
                                                  bool *pathKnown) const {
  const QStringList segments = segmentsOf(apiPath);
  if (pathKnown) *pathKnown = false;
  for (const Route &route : m_routes) {
    if (route.segments.size() != segments.size()) continue;
    QHash<QString, QString> params;
    bool matches = true;
    for (qsizetype i = 0; i < segments.size() && matches; ++i) {
      const QString &expected = route.segments[i];
      if (expected.startsWith(u'{') && expected.endsWith(u'}')) {
        // Decoding comes after the split, so a "%2F" inside a value gives a slash without adding a
        // segment.
        params.insert(expected.mid(1, expected.size() - 2),
                      QUrl::fromPercentEncoding(segments[i].toUtf8()));
      } else {
        matches = expected == segments[i];
      }
    }
    if (!matches) continue;
    if (pathKnown) *pathKnown = true;
    // The search goes on after a wrong method, as a later route may share the path.
    if (route.method != method) continue;
    // The pointers reach into m_routes, so a later add() can invalidate them.
    return Match{&route.handler, route.access, std::move(params),
                 route.shape ? &*route.shape : nullptr};
  }
  return std::nullopt;
}
