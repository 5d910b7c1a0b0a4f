/*
 * Checks where FlowLayout puts boxes of known size when it is given a width. Each test builds a
 * Row, lays it out and compares the geometry, with a gap of 8 between neighbours and 4 between
 * rows.
 */
#include "design/flow_layout.h"
#include "support/printers.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A box of a fixed preferred size, like a chip.
class Box : public QWidget {
 public:
  Box(int width, int height) : m_hint(width, height) {
    // Fixed policies keep the box at its hint, so the expected rectangles follow from the widths
    // given.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return m_hint; }

 private:
  QSize m_hint;
};

struct Row {
  QWidget host;
  FlowLayout *flow = new FlowLayout(8, 4, &host);
  std::vector<Box *> boxes;

  explicit Row(const std::vector<int> &widths) {
    for (const int width : widths) {
      boxes.push_back(new Box(width, 30));
      flow->addWidget(boxes.back());
    }
  }
  // Takes the height from the layout itself, as a parent that honours height-for-width would.
  void layOut(int width) { flow->setGeometry(QRect(0, 0, width, flow->heightForWidth(width))); }
};

TEST(FlowLayout, WrapsWhereTheNextItemWouldNotFit) {
  struct Case {
    int width;
    std::vector<QPoint> at;
    int height;
  };
  // Three boxes and two gaps need 3 * 100 + 2 * 8 = 316; each further row adds 30 + 4 = 34.
  const std::vector<Case> cases = {
      {400, {{0, 0}, {108, 0}, {216, 0}}, 30},  // all on one row
      {316, {{0, 0}, {108, 0}, {216, 0}}, 30},  // exactly fits
      {315, {{0, 0}, {108, 0}, {0, 34}}, 64},   // one pixel short: the third wraps
      {150, {{0, 0}, {0, 34}, {0, 68}}, 98},    // one per row
  };
  for (const Case &c : cases) {
    Row row({100, 100, 100});
    EXPECT_EQ(row.flow->heightForWidth(c.width), c.height) << c.width;
    row.layOut(c.width);
    for (size_t i = 0; i < c.at.size(); ++i) {
      EXPECT_EQ(row.boxes[i]->geometry(), QRect(c.at[i], QSize(100, 30)))
          << "width " << c.width << ", item " << i;
    }
  }
}

TEST(FlowLayout, AnItemWiderThanTheRowIsNarrowedToItInsteadOfCut) {
  Row row({60, 500, 60});
  row.layOut(200);
  EXPECT_EQ(row.boxes[0]->geometry(), QRect(0, 0, 60, 30));
  EXPECT_EQ(row.boxes[1]->geometry(), QRect(0, 34, 200, 30));
  EXPECT_EQ(row.boxes[2]->geometry(), QRect(0, 68, 60, 30));
  EXPECT_LE(row.flow->minimumSize().width(), 200) << "the layout never forces its own width";
}

TEST(FlowLayout, HiddenItemsTakeNoRoomAndRightToLeftStartsAtTheRight) {
  Row row({100, 100, 100});
  // The host is not shown in these tests, so it is this explicit hide that takes the box out, not
  // mere invisibility.
  row.boxes[1]->hide();
  row.host.setLayoutDirection(Qt::RightToLeft);
  row.layOut(250);
  // From the right edge: 250 - 100 = 150, then 150 - 8 - 100 = 42, with a single gap although a
  // hidden box lies between.
  EXPECT_EQ(row.boxes[0]->geometry(), QRect(150, 0, 100, 30));
  EXPECT_EQ(row.boxes[2]->geometry(), QRect(42, 0, 100, 30));
  EXPECT_EQ(row.flow->sizeHint(), QSize(208, 30));
}

}  // namespace
