/*
 * Keeps one websocket alive by looping through a ticket request, a socket and, after a loss, a
 * timed retry. connectStep asks the API for a ticket and hands it to openSocket, whose signal
 * handlers feed messages to handleMessage and losses to onSocketLost. A failed ticket request, a
 * refused address and a lost socket all meet in scheduleReconnect, which starts the timer that
 * runs connectStep again. Each step carries the generation it began with, and disconnect raises
 * that number, so late answers and signals of an ended run change nothing.
 */
#include "core/realtime/realtime_client.h"

#include "core/api/api_base_url.h"
#include "core/api/api_client.h"
#include "core/logging/log_categories.h"
#include "core/state/state_scope.h"

#include "core/realtime/channel_socket.h"

#include <QRandomGenerator>
#include <QUrlQuery>

#include <QCoro/QCoroSignal>

#include <algorithm>

namespace {
// The one close code that ends the channel instead of scheduling another try.
constexpr int kAccessRevoked = 4401;
constexpr int kMaxBackoffExponent = 5;  // 2^5 s is past the 30 s cap
// Events are small; a larger message or frame is refused (close 1009) as it arrives instead
// of filling memory.
constexpr qint64 kMaxMessageBytes = 1024 * 1024;
constexpr qint64 kMaxFrameBytes = 1024 * 1024;

std::chrono::milliseconds scaled(std::chrono::milliseconds wait, double scale) {
  return std::chrono::milliseconds(qint64(double(wait.count()) * scale));
}
}  // namespace

RealtimeClient::RealtimeClient(StateScope &scope) : RealtimeClient(scope.read<ApiClient>()) {}

RealtimeClient::RealtimeClient(ApiClient &api, RealtimeTiming timing)
    : m_api(api), m_timing(std::move(timing)) {
  // bounded(500) excludes its upper end, so the default adds 0 to 499 ms.
  if (!m_timing.jitter)
    m_timing.jitter = [] { return int(QRandomGenerator::global()->bounded(500)); };
  m_reconnectTimer.setSingleShot(true);
  // A coarse timer may fire 5 % early; the pause after a failure is at least its length.
  m_reconnectTimer.setTimerType(Qt::PreciseTimer);
  m_healthyTimer.setSingleShot(true);
  // After four failures the next pause would be 16 s; this brings it back to 1 s, before the
  // random part.
  connect(&m_healthyTimer, &QTimer::timeout, this, [this] { m_attempt = 0; });
}

// The generation is raised before the abort, so a loss reported during it cannot schedule a
// reconnection on a dying client.
RealtimeClient::~RealtimeClient() {
  m_active = false;
  ++m_generation;
  if (m_socket) m_socket->abort();
}

std::chrono::milliseconds RealtimeClient::backoff(int failures, int jitterMs) {
  // Clamped before shifting: a long outage must not overflow the shift.
  const int exponent = std::clamp(failures, 0, kMaxBackoffExponent);
  // Three failures give 8 s, and with a jitter of 250 the wait is 8250 ms. Five or more give 32,
  // cut to 30 s.
  const qint64 seconds = std::min<qint64>(qint64(1) << exponent, 30);
  return std::chrono::seconds(seconds) + std::chrono::milliseconds(jitterMs);
}

QUrl RealtimeClient::realtimeUrl(const QUrl &apiBase, const QString &ticket) {
  QUrl url = apiBase;
  url.setScheme(apiBase.scheme() == QLatin1String("https") ? QStringLiteral("wss")
                                                           : QStringLiteral("ws"));
  // Trailing slashes go first, so a base path of "/api/" gives "/api/realtime/ws" without a double
  // slash.
  QString path = apiBase.path();
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  url.setPath(path + QStringLiteral("/realtime/ws"));
  // Encoding keeps characters such as "&" or "+" in a ticket from being read as query syntax; the
  // strict mode takes the text as already encoded.
  url.setQuery(QStringLiteral("ticket=") + QString::fromLatin1(QUrl::toPercentEncoding(ticket)),
               QUrl::StrictMode);
  return url;
}

void RealtimeClient::start() {
  if (m_active) return;
  m_active = true;
  // The generation is read at the call, so a start after disconnect runs under the new number.
  connectStep(m_generation);
}

QCoro::Task<> RealtimeClient::connectStep(quint64 generation) {
  if (!m_active || m_generation != generation) co_return;
  publish(RealtimeStatus::connecting);
  QString ticket;
  bool failed = false;
  // The client may be gone when the answer comes (its scope torn down meanwhile).
  const QPointer<RealtimeClient> self(this);
  try {
    const Json answer = co_await m_api.post(QStringLiteral("/realtime/ticket"));
    // Checked before any member is touched, since the wait may have outlasted both the client and
    // this run.
    if (!self || m_generation != generation) co_return;
    const auto field = answer.find("ticket");
    // Thrown to share the path of a failed request: an answer without a text ticket also leads to
    // a retry.
    if (field == answer.end() || !field->is_string()) throw std::invalid_argument("no ticket");
    ticket = QString::fromStdString(field->get<std::string>());
  } catch (const std::exception &) {
    failed = true;
  }
  // Needed a second time because an exception from the request skips the check inside the try
  // block.
  if (!self || m_generation != generation) co_return;
  if (failed) qCDebug(lcRealtime) << "no ticket for the channel";
  if (failed) {
    scheduleReconnect(std::nullopt, generation);
    co_return;
  }
  openSocket(ticket, generation);
}

bool RealtimeClient::refusesSocketUrl(const QUrl &url, bool pinned) {
  // The ticket travels in the address: readable only on this machine, never in a pinned build.
  if (pinned && url.scheme() != QLatin1String("wss")) return true;
  return endpointRefusal(url).has_value();
}

void RealtimeClient::openSocket(const QString &ticket, quint64 generation) {
  const KeyPinning &pinning = m_api.pinning();
  const QUrl url = realtimeUrl(m_api.baseUrl(), ticket);
  // A refusal counts as a failure like any other, so the address is tried again after a growing
  // pause.
  if (refusesSocketUrl(url, pinning.enabled())) {
    scheduleReconnect(std::nullopt, generation);
    return;
  }
  NetworkAccess *network = m_api.network().access();
  if (!network) {
    scheduleReconnect(std::nullopt, generation);
    return;
  }
  NetSocketOptions options;
  options.maxMessageBytes = kMaxMessageBytes;
  options.maxFrameBytes = kMaxFrameBytes;
  options.trust = ConnectionTrust{pinning.pins(), pinning.apiHost(), m_api.extraRootsPem()};
  auto *socket = new ChannelSocket(network->socket(std::move(options)), this);
  m_socket = socket;

  // A child of the socket, so it goes with it and cannot fire on a deleted one.
  auto *handshake = new QTimer(socket);
  handshake->setSingleShot(true);
  connect(handshake, &QTimer::timeout, socket, [socket] { socket->abort(); });
  // The factor 1.0 keeps this limit in real time, whatever the timing's scale is.
  handshake->start(scaled(m_timing.handshakeTimeout, 1.0));

  connect(socket, &ChannelSocket::connected, this, [this, socket, handshake, generation] {
    handshake->stop();
    if (m_generation != generation) {
      socket->abort();
      return;
    }
    m_healthyTimer.start(scaled(m_timing.healthyAfter, m_timing.scale));
    qCDebug(lcRealtime) << "connected";
    publish(RealtimeStatus::connected);
  });
  connect(socket, &ChannelSocket::textMessageReceived, this,
          [this, generation](const QString &text) {
            if (m_generation == generation) handleMessage(text);
          });
  connect(socket, &ChannelSocket::disconnected, this,
          [this, socket, generation] { onSocketLost(socket, generation); });
  // An error comes with or before the disconnect; handled from the event loop, so a close
  // frame read in the same turn still gives its code.
  connect(socket, &ChannelSocket::failed, this, [this, socket, generation] {
    // The socket may be deleted before the event loop gets here, hence the guarded pointer.
    QTimer::singleShot(0, this, [this, socket = QPointer<ChannelSocket>(socket), generation] {
      if (socket) onSocketLost(socket, generation);
    });
  });
  // The module checks the pins once the connection is encrypted, before the ticket leaves.
  socket->open(url);
}

void RealtimeClient::onSocketLost(ChannelSocket *socket, quint64 generation) {
  // Both the error and the disconnect report one loss; only the first one counts.
  if (socket->property("zelpoLost").toBool()) return;
  socket->setProperty("zelpoLost", true);
  if (m_socket == socket) m_healthyTimer.stop();
  const int closeCode = socket->closeCode();
  qCDebug(lcRealtime) << "channel lost, close code" << closeCode;
  socket->deleteLater();
  // Cleared only if still the current one: disconnect may have let it go already, and a newer
  // socket must stay.
  if (m_socket == socket) m_socket = nullptr;
  scheduleReconnect(closeCode, generation);
}

// Order matters: a stale generation is dropped before its close code is looked at, so an old
// socket cannot end a newer run. Without a close code, as after a failed ticket request, it goes
// straight to the retry.
void RealtimeClient::scheduleReconnect(std::optional<int> closeCode, quint64 generation) {
  if (m_generation != generation) return;
  if (closeCode == kAccessRevoked) {
    qCDebug(lcRealtime) << "the server ended the sign-in on the channel";
    // Set before the hook runs, so the hook finds the client inactive and may call start again. No
    // offline status is published on this path.
    m_active = false;
    if (m_onAccessRevoked) m_onAccessRevoked();
    return;
  }
  if (!m_active) return;
  publish(RealtimeStatus::offline);
  // Uses the count before it is raised: the first failure waits 2^0 = 1 s plus jitter, the second
  // 2 s.
  const std::chrono::milliseconds wait = backoff(m_attempt, m_timing.jitter());
  ++m_attempt;
  qCDebug(lcRealtime) << "reconnecting in" << wait.count() << "ms, attempt" << m_attempt;
  emit reconnectScheduled(wait);
  // Drops the previous timeout handler; otherwise handlers would pile up and one timeout would run
  // several connect steps.
  m_reconnectTimer.disconnect();
  connect(&m_reconnectTimer, &QTimer::timeout, this,
          [this, generation] { connectStep(generation); });
  m_reconnectTimer.start(scaled(wait, m_timing.scale));
}

void RealtimeClient::handleMessage(const QString &message) {
  if (auto event = RealtimeEvent::fromMessage(message)) emit eventReceived(*event);
}

QCoro::Task<> RealtimeClient::disconnect() {
  // All state is reset before the wait below, so a start during it begins a new run that this call
  // no longer touches.
  m_active = false;
  ++m_generation;
  m_attempt = 0;
  m_reconnectTimer.stop();
  m_healthyTimer.stop();
  QPointer<ChannelSocket> socket = m_socket;
  m_socket = nullptr;
  if (!socket) co_return;
  if (!socket->isUnconnected()) {
    socket->close();
    // The close may finish at once, so the state is read again before waiting for a signal that
    // would never come. The wait ends after 2 s at the latest.
    if (socket && !socket->isUnconnected())
      co_await qCoro(socket.data(), &ChannelSocket::disconnected, std::chrono::seconds(2));
  }
  if (socket) socket->deleteLater();
}
