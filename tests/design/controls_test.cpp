#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/app_theme.h"
#include "design/colour_math.h"
#include "design/dialog_frame.h"
#include "design/glass_back_button.h"
#include "design/glass_bar_scope.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "design/kit_text.h"
#include "design/kit_context.h"
#include "design/page_header.h"
#include "design/pill_badge.h"
#include "design/pressable.h"
#include "design/quantity_stepper.h"
#include "design/search_field.h"
#include "design/segmented_control.h"
#include "design/themed_label.h"
#include "screen_check.h"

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

// The sign-in button is laid out before the window's first frame: its glow is blurred beside
// the start, not on the UI thread as the frame is painted, and painted the same.
TEST(GlassButton, AFilledButtonSizedBeforeTheFirstFrameHasItsGlowMadeAhead) {
  QImage frames[2];
  int blurs[2] = {};
  for (const bool ahead : {true, false}) {
    ControlsWindow w;
    if (!ahead) (void)w.kit->shadows().shadowFor(QSizeF(10, 10), 5, {Qt::black, {}, 4, 0}, 1.0);
    const int before = w.kit->shadows().renders();
    GlassButton button(QStringLiteral("Sign in"), GlassButtonVariant::primary, &w.window);
    button.setGeometry(40, 40, 320, 96);
    w.show();
    frames[ahead] = button.grab().toImage();
    blurs[ahead] = w.kit->shadows().renders() - before;
  }
  EXPECT_EQ(blurs[true], 0);
  EXPECT_GT(blurs[false], 0);
  EXPECT_EQ(frames[true], frames[false]);
}

// The stepper's buttons are named in the client's language and follow a change of it.
TEST(QuantityStepper, ButtonsAreNamedInTheClientsLanguage) {
  StateScope scope;
  Translations &t = scope.read<Translations>();
  t.setAppLocale(QStringLiteral("de"));
  ControlsWindow w;
  w.kit->setTranslations(&t);
  QuantityStepper stepper(1, 0, 3, &w.window);
  EXPECT_EQ(stepper.minusButton()->accessibleName(), t.text(TextKey(u"common.decrease")));
  EXPECT_EQ(stepper.plusButton()->accessibleName(), t.text(TextKey(u"common.increase")));
  EXPECT_NE(stepper.minusButton()->accessibleName(), QStringLiteral("Decrease"));
  t.setAppLocale(QStringLiteral("en"));
  EXPECT_EQ(stepper.minusButton()->accessibleName(), QStringLiteral("Decrease"));
}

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

// At solid every panel is the same opaque colour: a field and a segmented track laid on one
// must still show where they are.
TEST(SolidGlass, FieldAndSegmentedTrackStandApartFromThePanelTheyLieOn) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    ControlsWindow w;
    w.kit->setTheme(buildAppTheme(brightness));
    w.kit->setGlassQuality(GlassQuality::solid);
    const QColor panel = w.kit->palette().solidSurface;
    auto *surface = new GlassSurface({}, &w.window);
    surface->setGeometry(0, 0, 400, 260);
    GlassTextField field({}, {}, surface);
    field.setGeometry(40, 40, 300, 52);
    SegmentedControl track({{QStringLiteral("a"), QStringLiteral("One")}}, QStringLiteral("zzz"),
                           surface);
    track.setGeometry(40, 140, 300, 54);
    // On the page, where nothing opaque lies under it, a field keeps the solid surface.
    GlassTextField onPage({}, {}, &w.window);
    onPage.setGeometry(420, 40, 160, 52);
    w.show();
    // Near the trailing end, half way down: no text, no thumb, no outline.
    const auto inside = [](QWidget &control) {
      const QImage image = control.grab().toImage();
      return image.pixelColor(image.width() - 30, image.height() / 2);
    };
    for (QWidget *control : {static_cast<QWidget *>(&field), static_cast<QWidget *>(&track)}) {
      EXPECT_GE(contrastRatio(inside(*control), panel), 1.05)
          << control->metaObject()->className() << " " << int(brightness) << " "
          << qPrintable(inside(*control).name(QColor::HexArgb));
    }
    EXPECT_EQ(inside(onPage).rgb(), panel.rgb()) << int(brightness);
  }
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

// Controls that paint their own icon and label put the icon at the reading start: the label's
// middle sits past the control's middle on the side the reading goes to.
TEST(ReadingDirection, IconsLeadTheLabelInButtonsAndBadges) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    ControlsWindow w;
    w.window.setLayoutDirection(direction);
    GlassButton button(QStringLiteral("Add"), GlassButtonVariant::glass, &w.window);
    button.setIcon(QStringLiteral("add_rounded"));
    button.setGeometry(0, 0, 200, 60);
    PillBadge badge(QStringLiteral("Ready"), Qt::darkGreen, &w.window);
    badge.setGeometry(0, 100, badge.sizeHint().width(), badge.sizeHint().height());
    w.show();
    for (QWidget *control : {static_cast<QWidget *>(&button), static_cast<QWidget *>(&badge)}) {
      const auto runs = screen_check::paintedTexts(control);
      ASSERT_EQ(runs.size(), 1u) << control->metaObject()->className();
      const double offset = runs.front().rect.center().x() - control->width() / 2.0;
      if (direction == Qt::LeftToRight)
        EXPECT_GT(offset, 0) << control->metaObject()->className();
      else
        EXPECT_LT(offset, 0) << control->metaObject()->className() << " right to left";
    }
  }
}

// The columns of `image` holding dark ink, as runs from left to right.
std::vector<std::pair<int, int>> inkColumns(const QImage &image) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.width(); ++x) {
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y) ink = qGray(image.pixel(x, y)) < 110;
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.emplace_back(x, x);
  }
  return runs;
}

// A text the kit paints itself is laid out in its own direction on a page of either
// direction: an Arabic caption's colon follows its last letter, on its left. (The letters of
// the word all join: the word is one run of ink.)
TEST(ReadingDirection, PaintedArabicTextsKeepTheirPunctuationAfterTheirLastLetter) {
  const QString caption = QStringLiteral("مطبخ:");
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    ControlsWindow w;
    w.window.setLayoutDirection(direction);
    auto *elided = new ThemedLabel(caption);
    elided->setElided(true);
    const std::vector<QWidget *> painters{
        new GlassButton(caption, GlassButtonVariant::glass), new GlassChip(caption),
        new PillBadge(caption, Qt::darkGreen), new KitText(caption), elided};
    int y = 0;
    for (QWidget *painter : painters) {
      painter->setParent(&w.window);
      painter->setGeometry(0, y, 240, 48);
      y += 56;
    }
    w.window.resize(260, y);
    w.show();
    for (QWidget *painter : painters) {
      SCOPED_TRACE(painter->metaObject()->className());
      const auto ink = inkColumns(painter->grab().toImage());
      // The word is the widest run; the colon, a column of two dots, touches its left.
      const auto word = std::max_element(ink.begin(), ink.end(), [](auto a, auto b) {
        return a.second - a.first < b.second - b.first;
      });
      ASSERT_NE(word, ink.end());
      const bool colonBefore = word != ink.begin() && word->first - std::prev(word)->second <= 4;
      const bool colonAfter = std::next(word) != ink.end() && std::next(word)->first - word->second <= 4;
      EXPECT_TRUE(colonBefore && !colonAfter);
    }
  }
}

// The back chevron points toward the reading start: "<" left to right, ">" right to left. The
// top of the glyph is the end of its upper arm, which lies away from the point.
TEST(ReadingDirection, BackButtonPointsTowardTheReadingStart) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    ControlsWindow w;
    w.window.setLayoutDirection(direction);
    GlassBackButton back(QStringLiteral("Back"), &w.window);
    back.setGeometry(0, 0, back.sizeHint().width(), back.sizeHint().height());
    w.show();
    const QImage image = back.grab().toImage();
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height() && count == 0; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y).lightness() < 90) {
          sum += x;
          ++count;
        }
    ASSERT_GT(count, 0) << "the chevron is painted";
    const double armEnd = sum / count - image.width() / 2.0;
    if (direction == Qt::LeftToRight)
      EXPECT_GT(armEnd, 0);
    else
      EXPECT_LT(armEnd, 0) << "right to left";
  }
}

// A field's value and its hint start beside the icon on an Arabic page, Latin letters or not.
TEST(ReadingDirection, AFieldsValueStartsAtTheReadingStartWhateverItsLetters) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    for (const QString &value : {QStringLiteral("Espresso"), QString()}) {
      ControlsWindow w;
      w.window.setLayoutDirection(direction);
      GlassTextField field(QStringLiteral("Name"), QStringLiteral("search_rounded"), &w.window);
      field.setText(value);
      field.setGeometry(0, 0, 400, field.sizeHint().height());
      w.show();
      const auto texts = screen_check::paintedTexts(field.input());
      ASSERT_FALSE(texts.empty()) << value.toStdString();
      const double input = field.input()->width();
      const QRectF drawn = texts.front().rect;
      if (direction == Qt::LeftToRight)
        EXPECT_LT(drawn.left(), input - drawn.right()) << value.toStdString();
      else
        EXPECT_GT(drawn.left(), input - drawn.right()) << "right to left " << value.toStdString();
    }
  }
}

// A button's forward arrow points where reading goes: to the right, and to the left in Arabic
// (the arrow drawn right to left is the mirror image of the one drawn left to right).
TEST(ReadingDirection, ForwardArrowOfAButtonPointsTowardTheReadingEnd) {
  std::vector<double> balance;
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    ControlsWindow w;
    w.window.setLayoutDirection(direction);
    GlassButton button(QString(), GlassButtonVariant::ghost, &w.window);
    button.setIcon(QStringLiteral("arrow_forward_rounded"));
    button.setGeometry(0, 0, button.sizeHint().width(), button.sizeHint().height());
    w.show();
    // The window gives the button its focus, whose ring shows when keys were typed earlier in
    // the process: the arrow is measured alone.
    button.clearFocus();
    const QImage image = button.grab().toImage();
    // The arrow's pixels: those far from what lies around it.
    const QColor around = image.pixelColor(1, 1);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - around.red()) + std::abs(c.green() - around.green()) +
                std::abs(c.blue() - around.blue()) >
            200) {
          sum += x;
          ++count;
        }
      }
    ASSERT_GT(count, 0) << "the arrow is painted";
    // Where the arrow's weight lies, from the middle: head and shaft are not alike.
    balance.push_back(sum / count - image.width() / 2.0);
  }
  ASSERT_EQ(balance.size(), 2u);
  EXPECT_GT(std::abs(balance[0]), 0.5);
  EXPECT_LT(balance[0] * balance[1], 0) << balance[0] << " " << balance[1];
}

// A sheet's title that is a name in Latin letters starts at the right of an Arabic page, as the
// rest of the sheet does, instead of following the letters to the left.
TEST(ReadingDirection, ADialogTitleStartsAtTheReadingStartWhateverItsLetters) {
  ControlsWindow w;
  w.window.setLayoutDirection(Qt::RightToLeft);
  DialogFrame frame(QStringLiteral("Cem Custom"), false, QStringLiteral("Close"), &w.window);
  frame.setGeometry(0, 0, 480, 300);
  w.show();
  QLabel *title = nullptr;
  for (QLabel *label : frame.findChildren<QLabel *>())
    if (label->text() == QStringLiteral("Cem Custom")) title = label;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->alignment() & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignAbsolute),
            Qt::AlignRight | Qt::AlignAbsolute);
}

// Right to left, a field's icon and its room are at the right and the text runs beside them;
// the page header's leading button sits at the right too. Both follow a change of direction.
TEST(ReadingDirection, FieldIconAndHeaderLeadingSitAtTheStart) {
  ControlsWindow w;
  w.window.resize(600, 300);
  GlassTextField field(QStringLiteral("Password"), QStringLiteral("lock_rounded"), &w.window);
  field.setGeometry(0, 0, 300, 52);
  auto *back = new GlassButton(QStringLiteral("Back"), GlassButtonVariant::glass);
  PageHeaderFields fields;
  fields.title = QStringLiteral("Bill");
  fields.leading = back;
  PageHeader header(fields, &w.window);
  header.setGeometry(0, 100, 600, 80);
  w.window.setLayoutDirection(Qt::RightToLeft);
  w.show();
  QCoreApplication::processEvents();
  const QRect input = field.input()->geometry();
  EXPECT_LT(input.right(), field.width() - tokens::size::fieldLead - tokens::size::fieldIcon);
  EXPECT_GT(input.left(), 0);
  EXPECT_GT(back->geometry().center().x(), header.width() / 2);

  w.window.setLayoutDirection(Qt::LeftToRight);
  QCoreApplication::processEvents();
  EXPECT_GT(field.input()->geometry().left(), tokens::size::fieldLead + tokens::size::fieldIcon);
  EXPECT_LT(back->geometry().center().x(), header.width() / 2);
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
