/*
 * Tests the kit's building blocks as real widgets: the emoji picker, settings rows and sections,
 * the empty state, the width limit and the loading view. Most tests put the widget in a
 * BlocksWindow, whose KitContext supplies theme and palette, then show it, give it a size and read
 * back geometry, colours, signals or pixels. Showing and sizing come before clicks and
 * measurements because child positions depend on them.
 */
#include "design/app_theme.h"
#include "design/emoji_picker.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/loading_view.h"
#include "design/max_width_box.h"
#include "design/settings_row.h"
#include "support/printers.h"
#include "support/run_task.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The window must be declared before the kit, which takes it as parent and is deleted with it.
// Widgets declared after a BlocksWindow in a test are destroyed first and leave the window's
// children, so nothing is deleted twice.
struct BlocksWindow {
  QWidget window;
  KitContext *kit = new KitContext(&window);
  BlocksWindow() {
    kit->setAccessibility({});
    window.resize(800, 600);
  }
};

// Tiles are 6 pixels apart. At 400, eight columns leave 400 - 7 * 6 = 358, so 44.75 each; at 94,
// two columns give (94 - 6) / 2 = 44. At 900 the count stops at 12, although a thirteenth column
// would still leave tiles over 63 pixels wide. A width of 30 still gets one column, as wide as the
// space.
TEST(EmojiPicker, GridColumnsAndTilesFollowTheWidth) {
  struct Case {
    double width;
    int columns;
    double side;
  };
  for (const Case c :
       {Case{400, 8, 44.75}, Case{30, 1, 30}, Case{900, 12, (900 - 66) / 12.0}, Case{94, 2, 44}}) {
    EXPECT_EQ(emojiColumns(c.width), c.columns) << c.width;
    EXPECT_DOUBLE_EQ(emojiTileSide(c.width), c.side) << c.width;
  }
  EXPECT_EQ(foodEmoji().size(), 46);
  EXPECT_EQ(foodEmoji().constFirst(), QString::fromUtf8("☕"));
  EXPECT_EQ(foodEmoji().constLast(), QString::fromUtf8("⭐"));
}

// Outer spaces go before counting. Characters are counted as a reader sees them: the flag is two
// code points and the thumb carries a skin tone, yet with the x they count as three and stay
// whole. Counting code units would cut an emoji in half.
TEST(EmojiPicker, CustomTextKeepsFourUserPerceivedCharacters) {
  struct Case {
    const char *typed;
    const char *reported;
  };
  for (const Case c : {Case{"  🍕🍔🍟🌮🌯 ", "🍕🍔🍟🌮"}, Case{"   ", ""},
                       Case{"ABCDEF", "ABCD"}, Case{"🇹🇷👍🏽x", "🇹🇷👍🏽x"}}) {
    EXPECT_EQ(clampCustomEmoji(QString::fromUtf8(c.typed)), QString::fromUtf8(c.reported))
        << c.typed;
  }
}

// A value found among the tiles selects its tile and leaves the custom field empty; another value
// selects no tile and is shown in the field.
TEST(EmojiPicker, ShowsTheValueAsATileOrInTheCustomField) {
  BlocksWindow w;
  EmojiPicker pizza(QString::fromUtf8("🍕"), {QStringLiteral("Custom"), QStringLiteral("None")},
                    &w.window);
  int selected = 0;
  for (EmojiTile *tile : pizza.tiles())
    if (tile->isSelected()) {
      ++selected;
      EXPECT_EQ(tile->emoji(), QString::fromUtf8("🍕"));
    }
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(pizza.customField()->text().isEmpty());

  EmojiPicker custom(QStringLiteral("ABC"), {QStringLiteral("Custom"), QStringLiteral("None")},
                     &w.window);
  for (EmojiTile *tile : custom.tiles()) EXPECT_FALSE(tile->isSelected());
  EXPECT_EQ(custom.customField()->text(), QStringLiteral("ABC"));

  // A tile tap empties the custom field and reports the emoji; the none tile reports "".
  w.window.show();
  // No layout manages the picker, so the test sizes it by hand; otherwise the tiles might not lie
  // where the clicks go.
  custom.resize(400, custom.heightForWidth(400));
  QSignalSpy changes(&custom, &EmojiPicker::changed);
  // Tile 0 is the none tile, so the food emoji start at index 1.
  QTest::mouseClick(custom.tiles()[1], Qt::LeftButton);
  QTest::mouseClick(custom.tiles()[0], Qt::LeftButton);
  // Exactly two signals: emptying the custom field after a tile tap must not report a change of
  // its own.
  ASSERT_EQ(changes.count(), 2);
  EXPECT_EQ(changes[0][0].toString(), foodEmoji().constFirst());
  EXPECT_EQ(changes[1][0].toString(), QString());
  EXPECT_TRUE(custom.customField()->text().isEmpty());
  EXPECT_TRUE(custom.tiles()[0]->isSelected());
  EXPECT_EQ(custom.columns(), 8);
}

TEST(EmojiPicker, TypingReportsTheClampedText) {
  BlocksWindow w;
  EmojiPicker picker(QString(), {QStringLiteral("Custom"), QStringLiteral("None")}, &w.window);
  w.window.show();
  picker.resize(400, picker.heightForWidth(400));
  QSignalSpy changes(&picker, &EmojiPicker::changed);
  picker.customField()->input()->setFocus();
  QTest::keyClicks(picker.customField()->input(), QStringLiteral("  ABCDE"));
  ASSERT_FALSE(changes.isEmpty());
  // Each key may report a change, so just the last one is compared. The fifth letter is over the
  // limit and the leading spaces don't count.
  EXPECT_EQ(changes.constLast()[0].toString(), QStringLiteral("ABCD"));
  EXPECT_EQ(picker.value(), QStringLiteral("ABCD"));
}

TEST(SettingsRow, DestructiveRowIsRedWithoutChevron) {
  BlocksWindow w;
  // Blue is passed as the tile colour to show that the destructive red wins over it. The row also
  // has a tap callback, so the missing chevron comes from being destructive.
  SettingsRow danger({QStringLiteral("lock_rounded"),
                      QStringLiteral("Sign out"),
                      QColor(Qt::blue),
                      {},
                      [] {},
                      true,
                      true,
                      nullptr},
                     &w.window);
  EXPECT_EQ(danger.tileColour(), QColor::fromRgba(0xFFE5484D));
  EXPECT_NE(danger.titleColour(), w.kit->palette().text);
  EXPECT_FALSE(danger.showsChevron());

  SettingsRow link({QStringLiteral("person_rounded"),
                    QStringLiteral("Profile"),
                    {},
                    QStringLiteral("Deniz"),
                    [] {},
                    false,
                    true,
                    nullptr},
                   &w.window);
  // Without a colour of its own, the tile takes the accent.
  EXPECT_EQ(link.tileColour(), w.kit->palette().accent);
  EXPECT_TRUE(link.showsChevron());
  EXPECT_EQ(link.semanticLabel(), QStringLiteral("Profile, Deniz"));

  SettingsRow plain({QStringLiteral("person_rounded"),
                     QStringLiteral("Version"),
                     {},
                     {},
                     {},
                     false,
                     true,
                     nullptr},
                    &w.window);
  EXPECT_FALSE(plain.showsChevron());  // No tap, no chevron.
}

// The chevron points to where the reading goes: right in left to right, left in right to left.
TEST(SettingsRow, ChevronPointsTowardTheReadingEnd) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    BlocksWindow w;
    w.window.setLayoutDirection(direction);
    SettingsRow row({QStringLiteral("person_rounded"), {}, {}, {}, [] {}, false, true, nullptr},
                    &w.window);
    row.setGeometry(0, 0, 400, 56);
    w.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    const QImage image = row.grab().toImage();
    const int cy = image.height() / 2;
    // The row has no title or value, so the middle of it shows bare background to compare with.
    const QColor plain = image.pixelColor(image.width() / 2, cy);
    // The chevron's box, at the reading end.
    const int left = direction == Qt::RightToLeft ? 16 : image.width() - 16 - 22;
    // Gives the mean x of the pixels in these rows that differ clearly from the background, or -1
    // if there are none, which the checks below turn into a failure.
    const auto inkX = [&](int fromY, int toY) {
      double sum = 0;
      int n = 0;
      for (int y = fromY; y <= toY; ++y)
        for (int x = left; x < left + 22; ++x) {
          const QColor c = image.pixelColor(x, y);
          if (std::abs(c.red() - plain.red()) + std::abs(c.green() - plain.green()) +
                  std::abs(c.blue() - plain.blue()) > 40) {
            sum += x;
            ++n;
          }
        }
      return n ? sum / n : -1.0;
    };
    // The tip is at mid-height and the upper arm a few rows above it, so comparing their mean x
    // tells which way the chevron points.
    const double tip = inkX(cy - 1, cy + 1), arm = inkX(cy - 6, cy - 4);
    ASSERT_GE(tip, 0) << int(direction);
    ASSERT_GE(arm, 0) << int(direction);
    if (direction == Qt::RightToLeft)
      EXPECT_LT(tip, arm) << "the tip points left";
    else
      EXPECT_GT(tip, arm) << "the tip points right";
  }
}

// A section made before it has a window takes its caption and footer colours from the
// window it is put in, and changes them with the theme.
TEST(SettingsSection, CaptionAndFooterFollowTheThemeInForce) {
  BlocksWindow w;
  w.kit->setTheme(buildAppTheme(Brightness::dark));
  // Made without a parent on purpose; the layout puts it into the window, which then owns it.
  auto *section = new SettingsSection(QStringLiteral("Account"), {}, QStringLiteral("Footer"));
  auto *layout = new QVBoxLayout(&w.window);
  layout->addWidget(section);
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  // Looks the labels up anew on each call, so the colours are the current ones.
  auto colours = [&] {
    QList<QColor> found;
    for (QLabel *label : section->findChildren<QLabel *>())
      found << label->palette().color(QPalette::WindowText);
    return found;
  };
  ASSERT_EQ(colours().size(), 2);
  for (const QColor &c : colours()) EXPECT_EQ(c, w.kit->palette().textSecondary);
  w.kit->setTheme(buildAppTheme(Brightness::light));
  // No events are processed after the theme change, so the labels must be recoloured before
  // setTheme returns.
  for (const QColor &c : colours()) EXPECT_EQ(c, w.kit->palette().textSecondary);
}

TEST(SettingsRow, LongValueIsCutAtOneHundredSixtyPixels) {
  BlocksWindow w;
  SettingsRow row({QStringLiteral("person_rounded"),
                   QStringLiteral("Address"),
                   {},
                   QStringLiteral("Caferağa Mahallesi, Moda Caddesi No: 112, Kadıköy, İstanbul"),
                   [] {},
                   false,
                   true,
                   nullptr},
                  &w.window);
  const QString shown = row.shownValue();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  // Measured in the bodyMedium font, with the ellipsis included in the 160 pixels.
  EXPECT_LE(QFontMetrics(w.kit->theme().style(TextRole::bodyMedium).font).horizontalAdvance(shown),
            160);
}

TEST(EmptyState, AnActionWithoutCallbackShowsADisabledButton) {
  BlocksWindow w;
  EmptyState without(QStringLiteral("receipt_long_rounded"), QStringLiteral("No bills"),
                     std::nullopt, QStringLiteral("Open"), {}, &w.window);
  // A label without a callback still gives a button, just a disabled one; without a label, as in
  // the last case below, there is no button at all.
  ASSERT_NE(without.actionButton(), nullptr);
  EXPECT_FALSE(without.actionButton()->isTapEnabled());
  int calls = 0;
  EmptyState with(
      QStringLiteral("receipt_long_rounded"), QStringLiteral("No bills"),
      QStringLiteral("Open a table first."), QStringLiteral("Open"), [&calls] { ++calls; },
      &w.window);
  w.window.show();
  with.resize(400, 400);
  QTest::mouseClick(with.actionButton(), Qt::LeftButton);
  EXPECT_EQ(calls, 1);
  EmptyState bare(QStringLiteral("receipt_long_rounded"), QStringLiteral("No bills"), {}, {}, {},
                  &w.window);
  EXPECT_EQ(bare.actionButton(), nullptr);
}

TEST(MaxWidthBox, LimitsTheChildAtTheTopStartWithoutCentring) {
  BlocksWindow w;
  auto *child = new QWidget;
  MaxWidthBox box(child, 720, &w.window);
  // At 1200 the child stops at 720 and stays at the left edge, leaving 480 free on the right; at
  // 500 it gets the full width.
  box.resize(1200, 500);
  w.window.show();
  EXPECT_EQ(child->geometry().left(), 0);
  EXPECT_EQ(child->geometry().top(), 0);
  EXPECT_EQ(child->width(), 720);
  box.resize(500, 500);
  EXPECT_EQ(child->width(), 500);
}

TEST(MaxWidthBox, GrowsInItsLayoutWhenItsChildGrows) {
  BlocksWindow w;
  auto *column = new QVBoxLayout(&w.window);
  auto *child = new QWidget;
  auto *rows = new QVBoxLayout(child);
  auto *first = new QWidget;
  first->setFixedHeight(40);
  auto *later = new QWidget;
  later->setFixedHeight(60);
  later->hide();
  rows->addWidget(first);
  rows->addWidget(later);
  auto *box = new MaxWidthBox(child, 720);
  column->addWidget(box);
  // The stretch takes the spare height, so the box gets what its child asks for and the growth can
  // be measured.
  column->addStretch(1);
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  const int before = child->height();
  // A row that appears inside must not squeeze the others.
  later->show();
  // Layouts update through posted events, so the new height has to be waited for. It may exceed 60
  // because the layout can add spacing between the rows.
  ASSERT_TRUE(testing_support::waitUntil([&] { return child->height() >= before + 60; }));
  EXPECT_EQ(first->height(), 40);
}

TEST(LoadingView, CentresTheLogoWithTheSpinnerBelow) {
  BlocksWindow w;
  LoadingView view(&w.window);
  view.resize(800, 600);
  w.window.show();
  auto *spinner = view.findChild<ProgressSpinner *>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->size(), QSize(28, 28));
  // QRectF gives exact centres, where QRect would round to whole pixels. The view's centre is at y
  // = 300, so the spinner's is at 404 and its top edge at 390.
  EXPECT_DOUBLE_EQ(QRectF(spinner->geometry()).center().y() - QRectF(view.rect()).center().y(),
                   104);
}

}  // namespace
