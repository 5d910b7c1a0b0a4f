#include "design/layout_now.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Counts the layout passes one round of posted requests ran.
class LayoutPassCount : public QObject {
 public:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::LayoutRequest) ++passes;
    return false;
  }
  int passes = 0;
};

}  // namespace

void layOutNow() {
  // A page is a dozen levels deep at most; the bound only keeps a layout that never settles
  // from holding the loop.
  constexpr int kRounds = 32;
  LayoutPassCount count;
  QCoreApplication::instance()->installEventFilter(&count);
  for (int round = 0; round < kRounds; ++round) {
    count.passes = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (count.passes == 0) break;
  }
  QCoreApplication::instance()->removeEventFilter(&count);
}
