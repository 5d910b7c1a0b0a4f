#pragma once

#include "body_shape.h"
#include "http_exchange.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct Principal;

// What a handler is given: the request and, on a signed-in route, who sent it.
struct RouteContext {
  const HttpRequest &request;
  const Principal *principal = nullptr;
};

using RouteHandler = std::function<HttpReply(const RouteContext &)>;

// Routes of the API below "/v1", matched by method and by segments ("{name}" takes one).
class RouteTable {
 public:
  enum class Access {
    Public,    // the handler checks whatever token it needs
    SignedIn,  // a valid access token is required before the handler runs
  };

  struct Match {
    const RouteHandler *handler = nullptr;
    Access access = Access::SignedIn;
    QHash<QString, QString> params;
    const BodyShape *shape = nullptr;  // the body the route reads; none when it reads none
  };

  void add(const QByteArray &method, const QString &pattern, Access access, RouteHandler handler,
           std::optional<BodyShape> shape = std::nullopt);

  // The route for the method and the path below "/v1"; `pathKnown` tells a 405 from a 404.
  std::optional<Match> find(const QByteArray &method, const QString &apiPath,
                            bool *pathKnown = nullptr) const;

 private:
  struct Route {
    QByteArray method;
    QStringList segments;
    Access access;
    RouteHandler handler;
    std::optional<BodyShape> shape;
  };
  std::vector<Route> m_routes;
};
