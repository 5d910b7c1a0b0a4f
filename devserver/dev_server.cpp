/*
 * Builds the modules around shared stores and takes a request from the HTTP front to its reply.
 * dispatch() checks the body, sends test-control paths aside, fetches the planned faults and runs
 * route() at once or after a delay. route() matches the path, checks the token and the body's
 * shape, and calls the module's handler. Realtime upgrades go through admitUpgrade() instead.
 * start() loads the seed before listening, and reset() loads it again and clears what has built up
 * since.
 */
#include "dev_server.h"

#include "bearer_check.h"
#include "body_checks.h"
#include "http_front.h"
#include "path_pattern.h"
#include "realtime_flood.h"

#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

namespace {
const QString kRealtimePath = QStringLiteral("/v1/realtime/ws");
const QString kControlPrefix = QStringLiteral("/__test/");
const QString kApiPrefix = QStringLiteral("/v1/");
// Pending connections the kernel keeps for the server beyond those it has accepted.
constexpr int kListenBacklog = 1024;
}  // namespace

// C++ builds members in the order the class declares them, not in the order listed here. What is
// handed on in this list has to be declared before its users; m_realtime above all, as it is
// dereferenced for m_tableAccess.
DevServer::DevServer(DevServerOptions options, QObject *parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_log(m_options.requestLog),
      m_auth(m_store, m_sessions),
      m_realtime(new RealtimeHub(m_store, m_sessions, this)),
      m_tables(m_store),
      m_tableAccess(m_tables, *m_realtime, m_auditTrail),
      m_branches(m_tableAccess),
      m_venue(m_tableAccess),
      m_catalog(m_tableAccess),
      m_businessSettings(m_tableAccess),
      m_billSessions(m_tableAccess),
      m_orders(m_tableAccess, m_sessions),
      m_closing(m_tableAccess),
      m_kitchen(m_tableAccess),
      m_receivables(m_tableAccess),
      m_dailyReport(m_tableAccess),
      m_reportSummary(m_tableAccess),
      m_reportExport(m_tableAccess),
      m_auditLogs(m_tableAccess, m_store),
      m_staff(m_tableAccess, m_auth),
      m_account(m_store, m_auth),
      m_history(m_tableAccess),
      m_menuAdmin(m_tableAccess),
      m_reviews(m_tableAccess, m_store, *m_realtime),
      m_menuItems(m_tableAccess),
      m_menuImages(m_tableAccess, [this] { return baseUrl(); }),
      m_front(new HttpFront([this](HttpRequest r, HttpConnection *c) { dispatch(std::move(r), c); },
                            [this](const HttpRequest &r) { return admitUpgrade(r); },
                            [](const HttpRequest &r) {
                              // admitUpgrade() turns the realtime path down only over its ticket,
                              // hence the 401; no other path takes an upgrade, hence the 404.
                              if (r.path == kRealtimePath)
                                return HttpReply::error(401, QStringLiteral("invalid_ticket"),
                                                        QStringLiteral("Unknown or used ticket."));
                              return HttpReply::error(404, QStringLiteral("not_found"));
                            },
                            m_options.http, this)) {
  m_sessions.setAccessTokenLifetime(m_options.accessTokenLifetime);
  m_sessions.setRefreshTokenLifetime(m_options.refreshTokenLifetime);
  m_auth.setThrottleLimits({m_options.signInThrottle, m_options.addressThrottle});
  // An ended sign-in keeps no live socket: it would go on hearing the company's events.
  m_auth.onSessionsEnded([this](const QStringList &sessionIds) {
    // Codes from 4000 to 4999 are left to applications by the WebSocket protocol, so 4401 cannot
    // clash with a standard one.
    m_realtime->closeSessionSockets(sessionIds, 4401, QStringLiteral("The sign-in has ended."));
  });
  // Sessions that expire while nobody signs in still close their sockets.
  auto *sweep = new QTimer(this);
  // Runs once a minute, so a socket may outlive its expired session by about that long.
  connect(sweep, &QTimer::timeout, this, [this] { m_auth.sweepSessions(); });
  sweep->start(std::chrono::minutes(1));
  // The order of this list is also the order in which modules add routes, hear of requests and are
  // reset.
  m_modules = {&m_auth,    m_realtime,          &m_documents,    &m_branches,     &m_venue,
               &m_catalog, &m_businessSettings, &m_billSessions, &m_orders,       &m_closing,
               &m_kitchen, &m_receivables,      &m_dailyReport,  &m_reportSummary};
  m_modules.push_back(&m_auditLogs);
  m_modules.push_back(&m_staff);
  m_modules.push_back(&m_account);
  m_auth.setAuditTrail(&m_auditTrail);
  m_modules.push_back(&m_history);
  m_modules.push_back(&m_menuAdmin);
  m_modules.push_back(&m_reviews);
  m_modules.push_back(&m_menuItems);
  m_modules.push_back(&m_menuImages);
  m_modules.push_back(&m_reportExport);
  // A module has to be in the list by now: one added later would be reset and told of requests but
  // would have no routes.
  for (ServerModule *module : m_modules) module->addRoutes(m_routes);
  m_realtime->attach(m_front->websockets());
  if (m_options.testControl) addControlRoutes();
}

DevServer::~DevServer() = default;

bool DevServer::loadSeed() {
  // A path starting with ":/" names a Qt resource built into the program, so the default seed
  // needs no file on disk.
  const QString path = m_options.seedPath.isEmpty() ? QStringLiteral(":/devserver/seed/demo.json")
                                                    : m_options.seedPath;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    m_error = QStringLiteral("cannot read the seed %1: %2").arg(path, file.errorString());
    return false;
  }
  const QByteArray text = file.readAll();
  // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
  // looks for.
  const Json seed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
  if (seed.is_discarded()) {
    m_error = QStringLiteral("the seed %1 is not JSON").arg(path);
    return false;
  }
  if (auto problem = m_store.load(seed)) {
    m_error = QStringLiteral("the seed %1: %2").arg(path, *problem);
    return false;
  }
  // Runs after the store has taken the new seed. An exception thrown here becomes the error text,
  // so callers see a plain false.
  try {
    m_tables.reset();
    m_auditLogs.reset();
    m_reviews.reset();
  } catch (const std::exception &error) {
    m_error = QStringLiteral("the seed %1: %2").arg(path, QString::fromUtf8(error.what()));
    return false;
  }
  return true;
}

quint16 DevServer::start(quint16 port) {
  // Every failure in here returns 0 and leaves its reason in m_error.
  if (!loadSeed()) return 0;
  auto *listener = new QTcpServer(m_front);
  listener->setListenBacklogSize(kListenBacklog);
  if (!listener->listen(m_options.address, port)) {
    m_error = listener->errorString();
    // The front owns the listener as its parent; deleting it now keeps failed attempts from piling
    // up until the front goes.
    delete listener;
    return 0;
  }
  m_front->bind(listener);
  // Asked of the listener because port 0 lets the system choose a free one.
  m_port = listener->serverPort();
  return m_port;
}

QUrl DevServer::baseUrl() const {
  // The port is known only once start() has succeeded, which is why m_menuImages is given a
  // function calling this and not a fixed address.
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(m_options.address.toString());
  url.setPort(m_port);
  return url;
}

QUrl DevServer::apiUrl() const {
  QUrl url = baseUrl();
  url.setPath(QStringLiteral("/v1"));
  return url;
}

void DevServer::floodNextRealtimeSocket(qint64 messageBytes, qint64 frameBytes) {
  m_front->divertNextUpgrade([this, messageBytes, frameBytes](QTcpSocket *socket) {
    new RealtimeFlood(socket, messageBytes, frameBytes, this);
  });
}

int DevServer::connectionCount() const {
  return m_front->connectionCount();
}

void DevServer::setAccessTokenLifetime(std::chrono::milliseconds lifetime) {
  // Lasts until reset(), which puts back the lifetime from the options.
  m_sessions.setAccessTokenLifetime(lifetime);
}

bool DevServer::reset() {
  // A seed that fails to load ends the reset here, with the sessions, log and faults not yet
  // cleared.
  if (!loadSeed()) return false;
  m_sessions.clear();
  m_sessions.setAccessTokenLifetime(m_options.accessTokenLifetime);
  m_sessions.setRefreshTokenLifetime(m_options.refreshTokenLifetime);
  m_log.clear();
  m_faults.clear();
  for (ServerModule *module : m_modules) module->reset();
  return true;
}

bool DevServer::admitUpgrade(const HttpRequest &request) {
  if (request.path != kRealtimePath) return false;
  // Recorded before the ticket is checked, so turned-down upgrades show in the log too.
  if (m_options.testControl) m_log.record(request);
  // Fully decoded, so that percent-encoded characters in the ticket match the ticket as it was
  // issued.
  return m_realtime->admit(
      request.query.queryItemValue(QStringLiteral("ticket"), QUrl::FullyDecoded));
}

std::optional<HttpReply> DevServer::admitBody(HttpRequest &request) const {
  // A body of nothing but white space counts as none: it needs no content type and leaves
  // parsedBody unset.
  if (request.body.trimmed().isEmpty()) return std::nullopt;
  // The picture store reads its multipart forms itself.
  if (MenuImagesModule::isStoragePath(request.path)) return std::nullopt;
  const bool api = request.path.startsWith(kApiPrefix);
  const bool json = body_checks::declaresJson(request);
  if (api && !json)
    return HttpReply::error(415, QStringLiteral("unsupported_media_type"),
                            QStringLiteral("The body must be \"application/json\"."));
  // Any body, since a test-control route may parse one that does not say what it is.
  if (body_checks::nestsDeeperThan(request.body, m_options.maxJsonDepth))
    return HttpReply::error(400, QStringLiteral("json_too_deep"),
                            QStringLiteral("The body nests too deep."),
                            {{"max_depth", m_options.maxJsonDepth}});
  if (!json) return std::nullopt;
  // The parsed value is shared and constant, so the copies of the request made on its way to the
  // handler do not copy or parse it again.
  auto parsed = std::make_shared<const Json>(
      Json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false));
  if (api && parsed->is_discarded())
    return HttpReply::error(400, QStringLiteral("invalid_json"),
                            QStringLiteral("The body is not well-formed JSON."));
  request.parsedBody = std::move(parsed);
  return std::nullopt;
}

void DevServer::dispatch(HttpRequest request, HttpConnection *connection) {
  // A request refused here is not logged, uses up no planned fault and is not announced to the
  // modules.
  if (auto refusal = admitBody(request)) {
    connection->answer(*refusal);
    return;
  }
  // Control requests leave before the log and the faults, so a test's own commands neither show up
  // among the recorded requests nor trigger a fault meant for the app.
  if (m_options.testControl && request.path.startsWith(kControlPrefix)) {
    connection->answer(control(std::move(request)));
    return;
  }
  if (m_options.testControl) m_log.record(request);
  // Fetched on arrival, not when the answer is due, so a fault added during the delay does not
  // change this request.
  const FaultInjector::Plan plan = m_faults.planFor(request.method, apiPathOf(request.path));
  for (ServerModule *module : m_modules) module->requestArrived(request);
  // The request runs even when its caller has gone meanwhile, as on a real server.
  auto answer = [this, plan, request = std::move(request), connection = QPointer(connection)]() {
    // A planned failure replaces the handler, so nothing is changed by the request.
    HttpReply reply = plan.failure ? *plan.failure : route(request);
    // Here the handler has already run and only its reply is swapped: the client sees the planned
    // reply although the change was made.
    if (plan.afterCommit) reply = *plan.afterCommit;
    // Comes before the connection check, so that each requestArrived() gets its requestFinished()
    // even when the client has left.
    for (ServerModule *module : m_modules) module->requestFinished(request);
    if (!connection) return;
    // Dropping wins over cutting when a plan holds both.
    if (plan.dropAfterCommit) {
      connection->drop();
      return;
    }
    if (plan.cutAfterBytes) {
      connection->answerCut(reply, *plan.cutAfterBytes, plan.cutHold);
      return;
    }
    connection->answer(reply);
  };
  if (plan.delay.count() > 0) {
    // With this object as context, Qt discards the pending call if the server is destroyed first.
    QTimer::singleShot(plan.delay, this, std::move(answer));
  } else {
    answer();
  }
}

HttpReply DevServer::route(HttpRequest request) {
  // Picture storage paths skip the route table and the bearer check and are answered by the module
  // itself.
  if (MenuImagesModule::isStoragePath(request.path)) return m_menuImages.storage(request);
  if (!request.path.startsWith(QStringLiteral("/v1/")))
    return HttpReply::error(404, QStringLiteral("not_found"));
  bool pathKnown = false;
  // pathKnown tells a wrong method from an unknown path. A POST to the public /v1/app/config finds
  // no match, so it gets a refusal without a valid token and a 405 with one.
  auto match = m_routes.find(request.method, apiPathOf(request.path), &pathKnown);
  Principal principal;
  if (!match || match->access == RouteTable::Access::SignedIn) {
    // Unknown paths are refused for lack of a token first, as any signed-in path would be.
    if (auto refusal = checkBearer(m_sessions, request, &principal)) return *refusal;
  }
  if (!match) {
    return pathKnown ? HttpReply::error(405, QStringLiteral("method_not_allowed"))
                     : HttpReply::error(404, QStringLiteral("not_found"));
  }
  request.params = match->params;
  // The shape is checked only when there is a body, so a handler must cope with an empty one
  // itself.
  if (match->shape && !request.body.trimmed().isEmpty()) {
    const std::optional<Json> body = request.json();
    if (auto refusal = checkBodyShape(body.value_or(Json()), *match->shape)) return *refusal;
  }
  const bool signedIn = match->access == RouteTable::Access::SignedIn;
  try {
    // Handlers of public routes get a null principal. For the others it points to a local of this
    // call, so it must not be kept after the handler returns.
    return (*match->handler)(RouteContext{request, signedIn ? &principal : nullptr});
  } catch (const std::exception &error) {
    return HttpReply::error(500, QStringLiteral("internal"), QString::fromUtf8(error.what()));
  }
}

HttpReply DevServer::control(HttpRequest request) {
  // The prefix ends in a slash that mid() cuts off as well, so it is put back: "/__test/reset"
  // becomes "/reset".
  const QString path = QStringLiteral("/") + request.path.mid(kControlPrefix.size());
  bool pathKnown = false;
  auto match = m_controlRoutes.find(request.method, path, &pathKnown);
  if (!match) return HttpReply::error(pathKnown ? 405 : 404, QStringLiteral("not_found"));
  request.params = match->params;
  try {
    return (*match->handler)(RouteContext{request, nullptr});
  } catch (const std::exception &error) {
    // An exception counts as a bad command from the test and gives 400, where route() answers 500.
    return HttpReply::error(400, QStringLiteral("bad_control_request"),
                            QString::fromUtf8(error.what()));
  }
}
