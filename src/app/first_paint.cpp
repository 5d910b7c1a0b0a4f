#include "app/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// Watches the whole application's events, since a window covered by its children is never
// painted itself; it goes as soon as it has fired.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget &window, std::function<void()> then, int latestMs)
      : QObject(&window), m_window(window), m_then(std::move(then)) {
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(latestMs, this, [this] { fire(); });
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == &m_window) {
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] { fire(); });
    }
    return false;
  }

 private:
  void fire() {
    if (!m_then) return;
    QCoreApplication::instance()->removeEventFilter(this);
    std::exchange(m_then, {})();
    deleteLater();
  }

  QWidget &m_window;
  std::function<void()> m_then;
};

}  // namespace

void afterFirstPaint(QWidget &window, std::function<void()> then, int latestMs) {
  new FirstPaintWatch(window, std::move(then), latestMs);
}
