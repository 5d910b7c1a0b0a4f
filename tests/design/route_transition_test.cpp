#include "design/route_transition.h"
#include "design/kit_context.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A page that shows one colour and counts how often it is painted.
class CountedPage : public QWidget {
 public:
  using QWidget::QWidget;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent *) override {
    ++paints;
    QPainter(this).fillRect(rect(), Qt::blue);
  }
};

// The two pages never show at once, so the transition holds one picture at a time: the
// outgoing one until it has faded out, then the incoming page's, taken only then.
TEST(RouteTransition, HoldsOnePagePictureAtATime) {
  QWidget host;
  new KitContext(&host);
  host.resize(200, 150);
  QPixmap outgoing(host.size());
  outgoing.fill(Qt::red);
  auto *page = new CountedPage(&host);
  page->setGeometry(host.rect());
  auto *transition = new RouteTransition(outgoing, page, &host);
  transition->setGeometry(host.rect());
  const QPoint centre = host.rect().center();
  auto shown = [&] { return transition->grab().toImage().pixelColor(centre); };

  transition->setProgress(0.1);
  EXPECT_FALSE(outgoing.isDetached()) << "the outgoing picture is held";
  EXPECT_EQ(page->paints, 0) << "the incoming page is not taken before it shows";
  const QColor early = shown();
  EXPECT_GT(early.red(), 200);
  EXPECT_LT(early.green(), 150);

  transition->setProgress(0.6);
  EXPECT_TRUE(outgoing.isDetached()) << "the outgoing picture is let go";
  EXPECT_EQ(page->paints, 1);
  transition->setProgress(0.9);
  EXPECT_EQ(page->paints, 1) << "taken once";
  const QColor late = shown();
  EXPECT_LT(late.red(), 100);
  EXPECT_GT(late.blue(), 200);
}

}  // namespace
