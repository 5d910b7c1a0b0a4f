// Starts the client as `main` does and, once the login screen has been painted for the first
// time, prints how long that took and the peak memory, then quits. Its calls go to a closed
// port on this machine, never to the build's endpoint.
#include "app/app_root.h"
#include "app/client_start.h"
#include "core/api/api_client.h"
#include "core/storage/token_store.h"
#include "features/auth_screens/login_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Nothing listens on the discard port: the start-up's configuration fetch fails at once, as
// it does offline, and sends nothing off this machine.
void useClosedLoopbackPort(StateScope &scope) {
  ApiClientOptions options = ApiClientOptions::defaults();
  options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:9/v1"));
  scope.override<ApiClient>(std::make_unique<ApiClient>(scope.read<TokenStore>(), options));
}

// VmHWM of /proc/self/status in kB: the most memory the process has held.
long peakResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

// Waits for the first paint of the login screen and reports after it reached the window.
class FirstLoginFrame : public QObject {
 public:
  explicit FirstLoginFrame(const QElapsedTimer &sinceMain) : m_sinceMain(sinceMain) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    // A container paints nothing itself: the first of its children to paint marks the frame.
    if (!m_seen && event->type() == QEvent::Paint && insideLogin(watched)) {
      m_seen = true;
      // The next turn of the loop comes after the frame was flushed to the window.
      QTimer::singleShot(0, this, [this] { report(); });
    }
    return false;
  }

 private:
  static bool insideLogin(const QObject *object) {
    for (; object; object = object->parent())
      if (qobject_cast<const LoginScreen *>(object)) return true;
    return false;
  }
  void report() {
    std::printf("first_frame in_process_ms=%.2f peak_kb=%ld\n",
                double(m_sinceMain.nsecsElapsed()) / 1e6, peakResidentKb());
    std::fflush(stdout);
    QCoreApplication::quit();
  }

  const QElapsedTimer &m_sinceMain;
  bool m_seen = false;
};

}  // namespace

int main(int argc, char **argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  prepareApplication();
  QApplication app(argc, argv);
  FirstLoginFrame probe(sinceMain);
  ClientStart client(useClosedLoopbackPort);
  // Installed last, so it sees the first paint before the client's own watchers and reports
  // before the work they start once the frame is out.
  app.installEventFilter(&probe);
  return QApplication::exec();
}
