#include "design/chip_row.h"
#include "design/glass_chip.h"
#include "design/kit_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

struct Row {
  QWidget window;
  ChipRow *row = new ChipRow(&window);
  Row(int width, Qt::LayoutDirection direction, int chips = 6) {
    new KitContext(&window);
    window.setLayoutDirection(direction);
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    for (int i = 0; i < chips; ++i)
      layout->addWidget(new GlassChip(QStringLiteral("Period %1").arg(i)));
    row->setWidget(box);
    window.resize(width, 80);
    row->setGeometry(0, 0, width, 60);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // One notch of an ordinary wheel, down (negative) or up.
  bool turn(int notches) {
    QWheelEvent wheel(QPointF(10, 10), row->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(row->viewport(), &wheel);
    return wheel.isAccepted();
  }
};

// A row wider than its room fades out where it hides chips, at the reading end first; the
// wheel turns it towards the end and back, and the fades follow. Whole, it fades nowhere and
// leaves the wheel to the page.
TEST(ChipRow, FadesWhereItHidesChipsAndTurnsWithTheWheel) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::RightToLeft ? "rtl" : "ltr");
    const bool rtl = direction == Qt::RightToLeft;
    Row r(240, direction);
    ASSERT_GT(r.row->horizontalScrollBar()->maximum(), 0);
    // At rest the start shows: only the end hides chips.
    EXPECT_EQ(r.row->fadesLeft(), rtl);
    EXPECT_EQ(r.row->fadesRight(), !rtl);
    EXPECT_TRUE(r.turn(-3));
    EXPECT_GT(r.row->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(r.row->fadesLeft() && r.row->fadesRight()) << "chips hide at both sides";
    r.row->horizontalScrollBar()->setValue(r.row->horizontalScrollBar()->maximum());
    EXPECT_EQ(r.row->fadesLeft(), !rtl);
    EXPECT_EQ(r.row->fadesRight(), rtl);
    EXPECT_FALSE(r.turn(-1)) << "at the end the page takes the wheel";
    EXPECT_TRUE(r.turn(1));
    EXPECT_LT(r.row->horizontalScrollBar()->value(), r.row->horizontalScrollBar()->maximum());
  }
  Row whole(1200, Qt::LeftToRight, 2);
  EXPECT_FALSE(whole.row->fadesLeft() || whole.row->fadesRight());
  EXPECT_FALSE(whole.turn(-1));
}

// The fade is painted: black content hidden past the row's end shows the white window through
// at the row's last pixels, and stays black inside.
TEST(ChipRow, PaintsItsFadeOverWhatItHides) {
  QWidget window;
  window.setAutoFillBackground(true);
  QPalette white = window.palette();
  white.setColor(QPalette::Window, Qt::white);
  window.setPalette(white);
  window.resize(300, 60);
  auto *row = new ChipRow(&window);
  row->setGeometry(0, 0, 240, 60);
  // Painted by itself, as chips are.
  auto *content = new QLabel;
  content->setMinimumSize(600, 60);
  content->setStyleSheet(QStringLiteral("background: black;"));
  row->setWidget(content);
  content->setAutoFillBackground(false);  // as chip rows keep it: the chips lie on the page
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage shown = window.grab().toImage();
  const double scale = shown.width() / 300.0;
  const auto grey = [&](int x) { return qGray(shown.pixel(int(x * scale), int(30 * scale))); };
  EXPECT_LT(grey(120), 20);
  EXPECT_GT(grey(239), 200);
  EXPECT_LT(grey(2), 20) << "the start hides nothing";
}

}  // namespace
