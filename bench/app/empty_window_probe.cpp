// The baseline of the cold start: an empty Qt Widgets window of the client's size, reported
// the same way the client's probe reports its first painted login frame.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

long emptyWindowPeakKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

class FirstEmptyFrame : public QWidget {
 public:
  explicit FirstEmptyFrame(const QElapsedTimer &sinceMain) : m_sinceMain(sinceMain) {}

 protected:
  void paintEvent(QPaintEvent *) override {
    if (m_seen) return;
    m_seen = true;
    QTimer::singleShot(0, this, [this] {
      std::printf("first_frame in_process_ms=%.2f peak_kb=%ld\n",
                  double(m_sinceMain.nsecsElapsed()) / 1e6, emptyWindowPeakKb());
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  }

 private:
  const QElapsedTimer &m_sinceMain;
  bool m_seen = false;
};

}  // namespace

int main(int argc, char **argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  QApplication app(argc, argv);
  FirstEmptyFrame window(sinceMain);
  window.resize(1280, 820);
  window.show();
  return QApplication::exec();
}
