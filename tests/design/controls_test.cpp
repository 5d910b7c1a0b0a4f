#include "design/colour_math.h"
#include "design/glass_bar_scope.h"
#include "design/glass_button.h"
#include "design/kit_context.h"
#include "design/pill_badge.h"
#include "design/pressable.h"
#include "design/quantity_stepper.h"
#include "design/search_field.h"
#include "design/segmented_control.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct ControlsWindow {
  QWidget window;
  KitContext *kit = new KitContext(&window);
  ControlsWindow() {
    kit->setAccessibility({});
    window.resize(600, 300);
  }
  void show() {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
};

TEST(QuantityStepper, ButtonsWorkOnlyWhileTheValueCanMove) {
  ControlsWindow w;
  QuantityStepper stepper(1, 1, 3, &w.window);
  w.show();
  QSignalSpy changes(&stepper, &QuantityStepper::changed);
  EXPECT_FALSE(stepper.minusButton()->isTapEnabled());
  EXPECT_TRUE(stepper.plusButton()->isTapEnabled());
  QTest::mouseClick(stepper.minusButton(), Qt::LeftButton);
  QTest::mouseClick(stepper.plusButton(), Qt::LeftButton);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toInt(), 2);
  stepper.setValue(3);
  EXPECT_FALSE(stepper.plusButton()->isTapEnabled());
  stepper.setRange(3, 3);
  EXPECT_FALSE(stepper.minusButton()->isTapEnabled());
}

TEST(SegmentedControl, TapReportsTheSegmentAlsoWithoutAKnownSelection) {
  ControlsWindow w;
  SegmentedControl control(
      {{QStringLiteral("a"), QStringLiteral("One")}, {QStringLiteral("b"), QStringLiteral("Two")}},
      QStringLiteral("zzz"), &w.window);
  control.setGeometry(0, 0, 300, 54);
  w.show();
  QSignalSpy changes(&control, &SegmentedControl::changed);
  auto *second = control.findChildren<Pressable *>().at(1);
  QTest::mouseClick(second, Qt::LeftButton);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("b"));
  // No thumb: the middle of the first segment shows the plain glass.
  const QImage img = control.grab().toImage();
  control.setSelected(QStringLiteral("a"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return control.grab().toImage() != img; }, 1000));
}

// Right to left the first option reads first at the right, with the thumb under it; the
// order follows a change of direction.
TEST(SegmentedControl, MirrorsItsSegmentsAndThumbRightToLeft) {
  ControlsWindow w;
  SegmentedControl control({{QStringLiteral("a"), QStringLiteral("One")},
                            {QStringLiteral("b"), QStringLiteral("Two")},
                            {QStringLiteral("c"), QStringLiteral("Three")}},
                           QStringLiteral("a"), &w.window);
  control.setGeometry(0, 0, 300, 54);
  w.window.setLayoutDirection(Qt::RightToLeft);
  w.show();
  const QList<Pressable *> cells = control.findChildren<Pressable *>();
  ASSERT_EQ(cells.size(), 3);
  // Above the label, inside the pill: the thumb is opaque white in light, the glass is not.
  const auto thumbAt = [&](const Pressable *cell) {
    const QImage image = control.grab().toImage();
    return image.pixelColor(cell->geometry().center().x(), cell->y() + 6) == QColor(Qt::white);
  };
  EXPECT_GT(cells[0]->x(), cells[2]->x());
  EXPECT_TRUE(thumbAt(cells[0]));
  EXPECT_FALSE(thumbAt(cells[2]));

  w.window.setLayoutDirection(Qt::LeftToRight);
  QCoreApplication::processEvents();
  EXPECT_LT(cells[0]->x(), cells[2]->x());
  EXPECT_TRUE(thumbAt(cells[0]));
}

TEST(PillBadge, LabelIsPushedToReadOnItsTintWhileTheDotKeepsTheColour) {
  ControlsWindow w;
  const QColor yellow = QColor::fromRgba(0xFFF5D90A);
  PillBadge badge(QStringLiteral("Waiting"), yellow, &w.window);
  const QColor tintOverGlass = compositeOver(withAlpha(yellow, 0.14), w.kit->palette().glassBase());
  EXPECT_NE(badge.labelColour(), yellow);
  EXPECT_GE(contrastRatio(badge.labelColour(), tintOverGlass), 6.0);
}

TEST(SearchField, ClearButtonShowsWithTextAndEmptiesTheField) {
  ControlsWindow w;
  SearchField field(QStringLiteral("Search"), QStringLiteral("Clear"), &w.window);
  field.setGeometry(0, 0, 300, 52);
  w.show();
  QSignalSpy changes(&field, &GlassTextField::changed);
  EXPECT_FALSE(field.clearButton()->isVisible());
  QTest::keyClicks(field.input(), QStringLiteral("tea"));
  EXPECT_TRUE(field.clearButton()->isVisible());
  QTest::mouseClick(field.clearButton(), Qt::LeftButton);
  EXPECT_TRUE(field.text().isEmpty());
  EXPECT_FALSE(field.clearButton()->isVisible());
  EXPECT_EQ(changes.count(), 4);
  EXPECT_EQ(changes.last().at(0).toString(), QString());
}

TEST(GlassButton, GlassVariantInsideABarDrawsTheFlatWash) {
  ControlsWindow w;
  auto *bar = new QWidget(&w.window);
  bar->setGeometry(0, 0, 300, 100);
  GlassButton button(QStringLiteral("Filter"), GlassButtonVariant::glass, bar);
  button.setGeometry(0, 0, button.sizeHint().width(), button.sizeHint().height());
  w.show();
  const QImage outside = button.grab().toImage();
  GlassBarScope::set(bar, true);
  EXPECT_TRUE(insideGlassBar(&button));
  const QImage inside = button.grab().toImage();
  EXPECT_NE(inside, outside);
  // The wash over whatever the window shows behind the button.
  const QColor behind = w.window.palette().color(QPalette::Window);
  const QColor wash = compositeOver(w.kit->palette().accentWash(), behind);
  const QColor px = inside.pixelColor(inside.width() / 2, inside.height() / 2 - 14);
  EXPECT_NEAR(px.red(), wash.red(), 2);
  EXPECT_NEAR(px.green(), wash.green(), 2);
  EXPECT_NEAR(px.blue(), wash.blue(), 2);
}

}  // namespace
