/*
 * Drives the reviews page and its parts as a user would and checks what they show, what the server
 * was asked and what it holds afterwards. The screen tests write reviews on the fixture's server,
 * open the screen in a shared window, wait until list and page have settled, then click real
 * widgets. Answers to confirmations and pickers are queued before the click that needs them, and
 * cards and buttons are looked up again after a change because the page may have replaced them.
 * The display tests build single widgets from fixed data and measure their texts, geometry or
 * drawn pixels, with no server involved.
 */
#include "features/reviews/reviews_screen.h"

#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/colour_math.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_icons.h"
#include "design/kit_context.h"
#include "design/kit_text.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/pill_badge.h"
#include "design/toast.h"
#include "features/reviews/product_names_notifier.h"
#include "features/reviews/rating_bar_row.h"
#include "features/reviews/rating_summary.h"
#include "features/reviews/reply_sheet.h"
#include "features/reviews/review_avatar.h"
#include "features/reviews/review_card.h"
#include "features/reviews/review_filter_button.h"
#include "features/reviews/review_icon_button.h"
#include "features/reviews/reviews_filter_bar.h"
#include "features/reviews/reviews_notifier.h"
#include "features/reviews/star_rating.h"
#include "printers.h"
#include "reviews_fixture.h"
#include "run_task.h"
#include "screen_check.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using reviews_testing::ReviewsFixture;
using testing_support::runTask;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// Clicks the centre of a widget in its own coordinates. A null widget fails the test and skips the
// click, but the ASSERT leaves just this helper, so the calling test carries on.
void tapReview(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Holds the window that owns the kit and the screens opened in it. As a member of this class it is
// destroyed before the inherited scope, so screens still open at the end of a test go before the
// state they read.
class ReviewsScreenTest : public ReviewsFixture {
 protected:
  // The locale is set before a screen exists, so the English texts the tests compare with are the
  // ones first drawn. The KitContext is a child of the window, which deletes it.
  void SetUp() override {
    ReviewsFixture::SetUp();
    scope.read<Translations>().setAppLocale(QStringLiteral("en"));
    window.resize(1100, 820);
    new KitContext(&window);
  }
  // The window owns the returned screen. Showing the window also shows the children it has by
  // then, but a screen added to a window that is already visible needs its own show().
  ReviewsScreen *open() {
    auto *screen = new ReviewsScreen(scope, &window);
    screen->resize(window.size());
    window.show();
    return screen;
  }
  // Looks a key up in the locale in force at the time of the call, so expected texts follow a
  // change of language.
  QString text(const char16_t *key, const TextArgs &args = {}) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)), args);
  }
  // True once there is a value, no load is running, the page has settled and the summary exists.
  // Checking the notifier alone would be too early, since the widgets follow its value later.
  bool listShown(ReviewsScreen *screen) {
    const ReviewsView &view = scope.read<ReviewsNotifier>().value();
    return view.value && !view.loading && screen->isSettled() && screen->summary();
  }
  // Waits for the exact count on a settled list, so a half-built page doesn't pass. On timeout the
  // message gives the number of cards there were.
  void waitForCards(ReviewsScreen *screen, qsizetype count) {
    ASSERT_TRUE(waitUntil([&] { return listShown(screen) && screen->cards().size() == count; }))
        << screen->cards().size() << " cards";
  }
  // Empty when no toast is showing, so it can be polled inside waitUntil without a null check.
  QString toastText() {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast ? toast->message() : QString();
  }
  // A surface that has finished counts as gone even while it is still on top, so waiting for null
  // means waiting for the sheet to close. It is also null when the top surface holds something
  // other than a reply sheet.
  ReplySheet *replySheet() {
    ModalSurface *top = OverlayLayer::of(&window).topSurface();
    return top && !top->isFinished() ? top->findChild<ReplySheet *>() : nullptr;
  }
  // Counts both kinds of change the cards can send: PUT for saving or removing a reply, PATCH for
  // hiding or showing a review. Zero therefore means that a declined or unchanged action sent
  // neither.
  qsizetype writes() {
    return log().count("PUT", QStringLiteral("/reviews/*/reply")) +
           log().count("PATCH", QStringLiteral("/reviews/*"));
  }

  QWidget window;
};

// The log is cleared after the flag is fetched, so the counts below cover what the screen itself
// asks for.
TEST_F(ReviewsScreenTest, WithTheFlagOffTheDisabledPageShowsAndNothingIsAsked) {
  setReviewsFlag(false);
  log().clear();
  ReviewsScreen *screen = open();
  // That a request is absent can't be waited for, so the page gets a fixed 100 ms in which a wrong
  // one would show up.
  QTest::qWait(100);
  ASSERT_NE(screen->emptyState(), nullptr);
  EXPECT_EQ(screen->emptyState()->title(), text(u"reviews.disabled"));
  EXPECT_EQ(screen->emptyState()->message(), text(u"reviews.disabled_body"));
  EXPECT_EQ(screen->filterBar(), nullptr);
  EXPECT_EQ(screen->scaffold()->pullToRefresh(), nullptr);
  // This has to come before waitForCards, because listShown reads that very notifier from the
  // scope.
  EXPECT_FALSE(scope.has<ReviewsNotifier>());
  EXPECT_EQ(log().count("GET", QStringLiteral("/branches/*/reviews")), 0);
  EXPECT_EQ(log().count("GET", QStringLiteral("/products")), 0);

  // The disabled page is also built anew for the looks of the screen check, and the count after it
  // shows that none of those builds asked for reviews either.
  screen_check::CheckOptions options;
  options.translations = &scope.read<Translations>();
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new ReviewsScreen(scope); }, options);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
  EXPECT_EQ(log().count("GET", QStringLiteral("/branches/*/reviews")), 0);

  // Turned on while open, the page loads the list.
  writeHallReviews(2);
  // The screen opened while the flag was off is still the one in use, so this proves that it
  // reacts to the flag without being opened again.
  setReviewsFlag(true);
  waitForCards(screen, 2);
}

// The five counts run from one star to five, while the rows run from five stars down to one. With
// {0, 0, 0, 5, 10} the first row stands for 10 reviews and the second for 5.
TEST(RatingSummaryDisplay, StarsRoundHalfAwayFromZeroAndBarsFollowTheLargestCount) {
  StateScope scope;
  Translations &translations = scope.read<Translations>();
  translations.setAppLocale(QStringLiteral("en"));
  struct Case {
    double average;
    int filled;
    const char *figure;
  };
  // The stars are rounded from the average itself and the figure is given to one decimal: 4.5
  // fills 5 stars, 4.4 fills 4, and 4.96 fills 5 and reads "5.0". The 2.0 case checks that the
  // decimal stays on a whole number.
  for (const Case c :
       {Case{4.5, 5, "4.5"}, Case{4.4, 4, "4.4"}, Case{2.0, 2, "2.0"}, Case{4.96, 5, "5.0"}}) {
    RatingSummary summary(ReviewSummary(c.average, 15, {0, 0, 0, 5, 10}, 0), translations);
    ASSERT_NE(summary.stars(), nullptr);
    EXPECT_EQ(summary.stars()->filledStars(), c.filled) << c.average;
    EXPECT_EQ(summary.averageText(), c.figure);
    EXPECT_EQ(summary.hiddenText(), nullptr);
  }
  // Bars are measured against the largest count, not the total of 15: five stars give 10/10 = 1.0,
  // four stars 5/10 = 0.5 and one star 0/10 = 0.
  RatingSummary rated(ReviewSummary(4.7, 15, {0, 0, 0, 5, 10}, 3), translations);
  ASSERT_EQ(rated.rows().size(), 5);
  EXPECT_EQ(rated.rows()[0]->stars(), 5);
  EXPECT_DOUBLE_EQ(rated.rows()[0]->fraction(), 1.0);
  EXPECT_DOUBLE_EQ(rated.rows()[1]->fraction(), 0.5);
  EXPECT_DOUBLE_EQ(rated.rows()[4]->fraction(), 0.0);
  EXPECT_EQ(rated.rows()[1]->accessibleName(), "4 stars: 5");
  ASSERT_NE(rated.hiddenText(), nullptr);
  EXPECT_EQ(rated.hiddenText()->text(), "3 hidden");

  // With no reviews the largest count is zero, so the bars must come out as 0 and not as the
  // result of a division by zero. A text replaces the stars, while the count still reads with n =
  // 0.
  RatingSummary empty(ReviewSummary(), translations);
  EXPECT_EQ(empty.stars(), nullptr);
  ASSERT_NE(empty.noRatingsText(), nullptr);
  EXPECT_EQ(empty.noRatingsText()->text(), translations.text(TextKey(u"reviews.no_ratings")));
  EXPECT_EQ(empty.countText()->text(),
            translations.text(TextKey(u"reviews.count"), {{QStringLiteral("n"), "0"}}));
  for (RatingBarRow *row : empty.rows()) EXPECT_DOUBLE_EQ(row->fraction(), 0.0);

  // Side by side from 340 wide, stacked below.
  QWidget window;
  new KitContext(&window);
  auto *wide = new RatingSummary(ReviewSummary(4.5, 2, {0, 0, 0, 1, 1}, 0), translations, &window);
  window.resize(700, 400);
  // heightForWidth may give no positive height, in which case 200 is used so that the layout has
  // room to work in.
  wide->resize(600, wide->heightForWidth(600) > 0 ? wide->heightForWidth(600) : 200);
  window.show();
  QTest::qWait(20);
  EXPECT_TRUE(wide->isSideBySide());
  // Side by side, the bars start above the bottom of the head; stacked, they start below it.
  // Widths of 600 and 300 fall on either side of the 340 limit.
  EXPECT_LT(wide->distribution()->geometry().top(), wide->head()->geometry().bottom());
  wide->resize(300, 400);
  QTest::qWait(20);
  EXPECT_FALSE(wide->isSideBySide());
  EXPECT_GT(wide->distribution()->geometry().top(), wide->head()->geometry().bottom());
}

// The amber pixels across the middle of a drawn rating bar.
int amberSpan(RatingBarRow &row) {
  // grab() renders the row even though it was not shown itself, so the row needs no show() or
  // waiting.
  const QImage image = row.grab().toImage();
  const int y = image.height() / 2;
  int span = 0;
  // Between the digit with its star and the count, on whichever side they are.
  for (int x = 40; x < image.width() - 40; ++x) {
    const QColor c = image.pixelColor(x, y);
    // The tolerances let in slightly blended shades: red from 203 up, green from 130 to 208 and
    // blue up to 118. Pixels outside these ranges, such as those of the empty track, are not
    // counted.
    if (std::abs(c.red() - 0xF2) < 40 && std::abs(c.green() - 0xA9) < 40 &&
        std::abs(c.blue() - 0x3B) < 60)
      ++span;
  }
  return span;
}

// Small shares are the hard ones, since a minimum width or a rounded end would make 1% look larger
// than it is.
TEST(RatingSummaryDisplay, ABarFillsExactlyItsShare) {
  QWidget window;
  new KitContext(&window);
  window.resize(480, 100);
  window.show();
  // Draws a fresh row of the same 440 width each time, so that fraction and direction are all that
  // differs between two measurements. The row is destroyed when the lambda returns.
  const auto spanOf = [&](double fraction, Qt::LayoutDirection direction) {
    RatingBarRow row(5, 1, fraction, QString(), &window);
    row.setLayoutDirection(direction);
    row.resize(440, row.sizeHint().height());
    return amberSpan(row);
  };
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    const int full = spanOf(1.0, direction);
    // A full bar of more than 200 pixels makes 1% more than 2 pixels, which is above the tolerance
    // of 1.5 below. An empty bar at 0.01 would therefore fail.
    ASSERT_GT(full, 200);
    EXPECT_EQ(spanOf(0.0, direction), 0);
    for (const double fraction : {0.01, 0.02, 0.25, 0.5}) {
      SCOPED_TRACE(fraction);
      // The share is compared with the measured full bar, not with the row's width, because digit,
      // star and count take up part of the row. A full bar of 300, for example, must give 75 at
      // 0.25, within 1.5.
      EXPECT_NEAR(spanOf(fraction, direction), fraction * full, 1.5);
    }
  }
}

TEST(ReviewCardDisplay, NamesTheSubjectAndGuestAndShowsBadgesAndReplyActions) {
  StateScope scope;
  Translations &translations = scope.read<Translations>();
  translations.setAppLocale(QStringLiteral("en"));
  const auto read = [](const char *json) { return Review::fromJson(Json::parse(json)); };

  // This review has a product id but no name for it, so the card shows a dash and keeps the
  // product icon. The nickname of two spaces counts as empty and becomes the word for a guest.
  ReviewCard missing({read(R"({"id": "r1", "created_at": "2026-03-01T10:00:00Z",
                              "product_id": "p-gone", "nickname": "  ", "rating": 3})"),
                      std::nullopt, false, false},
                     translations, nullptr);
  EXPECT_EQ(missing.subjectText(), "—");
  EXPECT_EQ(missing.avatar()->shownIcon(), "local_cafe_rounded");
  EXPECT_EQ(missing.nameText(), translations.text(TextKey(u"reviews.guest")));
  // There is no table name, so nothing stands between the two dots, but both dots remain.
  EXPECT_TRUE(missing.metaText().startsWith(" ·  · ")) << missing.metaText().toStdString();
  EXPECT_TRUE(missing.badges().isEmpty());
  EXPECT_EQ(missing.commentText(), nullptr);
  EXPECT_NE(missing.replyButton(), nullptr);
  EXPECT_EQ(missing.hideButton()->label(), translations.text(TextKey(u"reviews.hide")));
  EXPECT_EQ(missing.stars()->filledStars(), 3);

  // Without a product id the review is about the café itself, which changes both subject and icon.
  // The spaces round the comment are cut when it is shown.
  ReviewCard venue({read(R"({"id": "r2", "created_at": "2026-03-01T10:00:00Z",
                            "nickname": "Ayşe", "table_name": "Hall 2", "status": "hidden",
                            "comment": "  Lovely  ", "replied_by_name": "Mehmet",
                            "reply": {"text": "Thanks!", "created_at": "2026-03-01T11:00:00Z"}})"),
                    std::nullopt, true, false},
                   translations, nullptr);
  EXPECT_EQ(venue.subjectText(), translations.text(TextKey(u"reviews.cafe")));
  EXPECT_EQ(venue.avatar()->shownIcon(), "storefront_rounded");
  EXPECT_EQ(venue.nameText(), "Ayşe");
  EXPECT_TRUE(venue.metaText().startsWith(" · Hall 2 · "));
  ASSERT_EQ(venue.badges().size(), 2);
  EXPECT_EQ(venue.badges()[0]->objectName(), "reviewNewBadge");  // new first
  EXPECT_EQ(venue.badges()[1]->objectName(), "reviewHiddenBadge");
  EXPECT_EQ(venue.commentText()->text(), "Lovely");
  EXPECT_EQ(venue.replyButton(), nullptr);  // editing goes through the reply's own icon
  ASSERT_NE(venue.editReplyButton(), nullptr);
  ASSERT_NE(venue.removeReplyButton(), nullptr);
  EXPECT_EQ(venue.replyHeading()->text(), translations.text(TextKey(u"reviews.replied_by"),
                                                            {{QStringLiteral("name"), "Mehmet"}}));
  EXPECT_EQ(venue.hideButton()->label(), translations.text(TextKey(u"reviews.show")));
  // A new card built as such has its full outline at once, with no animation to wait for.
  EXPECT_DOUBLE_EQ(venue.outlineStrength(), 1.0);
  EXPECT_DOUBLE_EQ(missing.outlineStrength(), 0.0);

  // On the card's glass the badges' labels read at 6:1 and are pushed no darker, in light too.
  QWidget window;
  auto *kit = new KitContext(&window);
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    kit->setTheme(buildAppTheme(brightness));
    ReviewCard shown({venue.review(), std::nullopt, true, false}, translations, nullptr, &window);
    window.show();
    shown.show();  // the badges follow the window's kit from their first showing
    ASSERT_EQ(shown.badges().size(), 2);
    for (const PillBadge *badge : shown.badges()) {
      SCOPED_TRACE(badge->objectName().toStdString());
      ASSERT_EQ(badge->glass().isDark(), brightness == Brightness::dark);
      // The share of the badge's colour laid over the glass, stronger in the dark theme. The
      // contrast has to be measured against this mixed tint, not against the plain glass.
      const double fill = brightness == Brightness::dark ? 0.22 : 0.14;
      const QColor tint =
          compositeOver(withAlpha(badge->colour(), fill), badge->glass().glassBase());
      // Slightly under 6 to allow for rounding to whole colour channels.
      EXPECT_GE(contrastRatio(badge->labelColour(), tint), 5.99);
      // When the badge's own colour falls short of 6:1 the label's colour must have been moved.
      // The upper bound of 7 shows that it was moved just far enough and not simply turned black
      // or white.
      if (contrastRatio(badge->colour(), tint) < 6.0) {
        EXPECT_LT(contrastRatio(badge->labelColour(), tint), 7.0);
      }
      // The icon takes the label's colour, 4 before the label: the pill shows exactly the icon
      // drawn in that colour on its tint.
      const QString icon = badge->objectName() == QLatin1String("reviewNewBadge")
                               ? QStringLiteral("fiber_new_rounded")
                               : QStringLiteral("visibility_off_rounded");
      // The pill is drawn over the same glass base that the tint was worked out from, so its
      // translucent fill gives comparable colours.
      QImage shownPill(badge->size(), QImage::Format_ARGB32_Premultiplied);
      shownPill.fill(badge->glass().glassBase());
      const_cast<PillBadge *>(badge)->render(&shownPill);
      // The pill's tint as it shows, between the icon and the label.
      const QColor shownTint = shownPill.pixelColor(25, badge->height() / 2);
      // Draws the expected icon alone, in a given colour and at the place it has in the pill, on
      // the tint read from the pill itself. What differs afterwards is then due to the icon and
      // not to the background.
      const auto iconOnTint = [&](const QColor &colour) {
        QImage image(badge->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(shownTint);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        badge->kit().icons().paint(painter, QRectF(10, 0, 13, badge->height()), icon, 13, colour);
        return image;
      };
      // Counts the pixels in the icon's 13 columns that are more than 3 off in some channel. Four
      // rows at the top and bottom are left out, so the pill's edge doesn't count.
      const auto differing = [&](const QImage &expected) {
        int count = 0;
        for (int x = 10; x < 10 + 13; ++x)
          for (int y = 4; y < badge->height() - 4; ++y) {
            const QColor a = shownPill.pixelColor(x, y), b = expected.pixelColor(x, y);
            count += std::abs(a.red() - b.red()) > 3 || std::abs(a.green() - b.green()) > 3 ||
                     std::abs(a.blue() - b.blue()) > 3;
          }
        return count;
      };
      EXPECT_EQ(differing(iconOnTint(badge->labelColour())), 0);
      // Where label and badge colour are equal the two drawings would be the same, so this
      // counter-check applies just when they differ. It proves that the comparison above can tell
      // the colours apart.
      if (badge->labelColour() != badge->colour()) {
        EXPECT_GT(differing(iconOnTint(badge->colour())), 0);  // the raw colour would show
      }
      const std::vector<screen_check::PaintedText> texts =
          screen_check::paintedTexts(const_cast<PillBadge *>(badge));
      ASSERT_EQ(texts.size(), 1u);
      // The label starts after 10 of padding, 13 of icon and 4 of gap, which makes 27.
      EXPECT_NEAR(texts.front().rect.left(), 10 + 13 + 4, 1);
    }
  }
}

// In a narrow card a long guest's name and table are cut; the dots between the parts stay.
TEST(ReviewCardDisplay, ALongGuestAndTableAreCutBeforeTheDotsBetweenThem) {
  StateScope scope;
  Translations &translations = scope.read<Translations>();
  translations.setAppLocale(QStringLiteral("en"));
  QWidget window;
  new KitContext(&window);
  auto *card = new ReviewCard(
      {Review::fromJson(Json::parse(R"({"id": "r1", "created_at": "2026-03-01T10:00:00Z",
          "nickname": "Defne Nur Yildirim-Ozdemir", "rating": 4,
          "table_name": "Garden terrace by the fountain, window 1"})")),
       std::nullopt, false, false},
      translations, nullptr, &window);
  window.resize(340, 300);
  card->setGeometry(0, 0, 340, 300);
  window.show();
  QCoreApplication::processEvents();
  int dots = 0;
  // The dots are KitText parts of their own, so each can be checked by what it paints. A dot that
  // had been squeezed would keep its text() but paint something else or nothing.
  for (KitText *part : card->findChildren<KitText *>()) {
    if (part->text() != QStringLiteral(" · ")) continue;
    QString drawn;
    for (const screen_check::PaintedText &run : screen_check::paintedTexts(part)) drawn += run.text;
    EXPECT_TRUE(drawn.contains(u'·')) << drawn.toStdString();
    ++dots;
  }
  // One dot stands before the table and one after it. Without this count the loop would pass if it
  // found no dots at all.
  EXPECT_EQ(dots, 2);
}

// In Arabic a filter reads from the right: its label, the colon after it, then the value,
// whichever direction the application itself runs in.
TEST(ReviewFilterDisplay, InArabicTheColonFollowsTheLabelAndTheValueComesNext) {
  StateScope scope;
  Translations &translations = scope.read<Translations>();
  translations.setAppLocale(QStringLiteral("ar"));
  QWidget window;
  new KitContext(&window);
  // The button takes its direction from this window, while the loop below changes the
  // application's direction. The order painted must be the same under both.
  window.setLayoutDirection(Qt::RightToLeft);
  const QString label = translations.text(TextKey(u"reviews.filter_target"));
  const QString value = translations.text(TextKey(u"reviews.target_all"));
  auto *button =
      new ReviewFilterButton(QStringLiteral("local_cafe_rounded"), label, value, &window);
  window.resize(320, 60);
  button->resize(300, 48);
  window.show();
  for (const Qt::LayoutDirection application : {Qt::LeftToRight, Qt::RightToLeft}) {
    QGuiApplication::setLayoutDirection(application);
    std::optional<QRectF> labelAt, colonAt, valueAt;
    for (const screen_check::PaintedText &painted : screen_check::paintedTexts(button)) {
      if (painted.text == label) labelAt = painted.rect;
      if (painted.text == QStringLiteral(":")) colonAt = painted.rect;
      if (painted.text == value) valueAt = painted.rect;
    }
    ASSERT_TRUE(labelAt && colonAt && valueAt);
    // Reading from the right, the colon ends where the label begins, give or take half a pixel,
    // and the value ends before the colon.
    EXPECT_LE(colonAt->right(), labelAt->left() + 0.5);
    EXPECT_LT(valueAt->right(), colonAt->left());
  }
  // The direction belongs to the whole application, so it is put back for the tests that run after
  // this one.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST(ReplySheetLimit, KeepsAThousandCharactersCountingAPairAsOneAndNeverSplitsIt) {
  StateScope scope;
  const Translations &translations = scope.read<Translations>();
  const QString face = QString::fromUcs4(U"\U0001F600");  // two UTF-16 units
  const QString a = QStringLiteral("a");
  // The limit counts characters, not UTF-16 units. 999 letters and two faces make 1,001
  // characters, so the last face goes as a whole; 1,000 letters leave no room for a face; and
  // 1,000 faces are kept although they take 2,000 units.
  const struct {
    QString typed;
    QString kept;
  } cases[] = {
      {a.repeated(999) + face, a.repeated(999) + face},  // 1,000 characters in 1,001 units
      {a.repeated(998) + face + face, a.repeated(998) + face + face},
      {a.repeated(999) + face + face, a.repeated(999) + face},
      {a.repeated(1000) + face, a.repeated(1000)},
      {face.repeated(1001), face.repeated(1000)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed.size());
    // The limit must hold on both ways in: text handed to the sheet when it opens, and text
    // inserted into the field in one go, as pasting does.
    ReplySheet opened(c.typed, translations);
    EXPECT_EQ(opened.text(), c.kept);
    ReplySheet pasted(QString(), translations);
    pasted.findChild<QPlainTextEdit *>(QStringLiteral("replyField"))->insertPlainText(c.typed);
    EXPECT_EQ(pasted.text(), c.kept);
  }
}

TEST_F(ReviewsScreenTest, TheReplySheetSavesTrimmedChangesOnlyAndRemovingAsksFirst) {
  const QStringList ids = writeHallReviews(2);
  ReviewsScreen *screen = open();
  waitForCards(screen, 2);
  log().clear();
  tapReview(screen->cardOf(ids[0])->replyButton());
  ASSERT_TRUE(waitUntil([&] { return replySheet() != nullptr; }));
  ReplySheet *sheet = replySheet();
  EXPECT_FALSE(sheet->saveButton()->isTapEnabled());
  QTest::keyClicks(sheet->field(), "   ");
  EXPECT_FALSE(sheet->saveButton()->isTapEnabled());  // only spaces
  // The three spaces typed before are still in the field, so the server's record below, which has
  // none, shows that the text was trimmed on saving.
  QTest::keyClicks(sheet->field(), "Thank you for coming");
  ASSERT_TRUE(sheet->saveButton()->isTapEnabled());
  tapReview(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return toastText() == text(u"reviews.reply_saved"); }));
  EXPECT_EQ(serverReply(ids[0]), "Thank you for coming");
  // The toast can come before the card has its new state, so the card is looked up on each try
  // until it shows the reply and the edit icon.
  ASSERT_TRUE(waitUntil([&] {
    ReviewCard *card = screen->cardOf(ids[0]);
    return card && card->replyText() && card->editReplyButton();
  }));

  // The same text again: no request, no toast.
  log().clear();
  // The toast of the first save may still be on screen. It is remembered so that the check
  // afterwards can tell it from a new one: the same toast or none is right, and none may be
  // waiting behind it.
  Toast *toastBefore = OverlayLayer::of(&window).toasts().current();
  tapReview(screen->cardOf(ids[0])->editReplyButton());
  ASSERT_TRUE(waitUntil([&] { return replySheet() != nullptr; }));
  EXPECT_EQ(replySheet()->text(), "Thank you for coming");
  tapReview(replySheet()->saveButton());
  ASSERT_TRUE(waitUntil([&] { return replySheet() == nullptr; }));
  QTest::qWait(100);
  EXPECT_EQ(writes(), 0);
  Toast *toastAfter = OverlayLayer::of(&window).toasts().current();
  EXPECT_TRUE(toastAfter == toastBefore || !toastAfter);
  EXPECT_EQ(OverlayLayer::of(&window).toasts().waiting(), 0);

  // Removing asks; declining sends nothing.
  OverlayLayer::of(&window).answerNextConfirm(false);
  tapReview(screen->cardOf(ids[0])->removeReplyButton());
  QTest::qWait(100);
  EXPECT_EQ(writes(), 0);
  OverlayLayer::of(&window).answerNextConfirm(true);
  tapReview(screen->cardOf(ids[0])->removeReplyButton());
  ASSERT_TRUE(waitUntil([&] { return toastText() == text(u"reviews.reply_removed"); }));
  EXPECT_EQ(serverReply(ids[0]), std::nullopt);
  // Removing a reply goes out as a PUT with an empty text, not as a DELETE, which is why writes()
  // covers it.
  EXPECT_EQ(log().matching("PUT", QStringLiteral("/reviews/*/reply")).back().body,
            Json::parse(R"({"text": ""})"));
}

TEST_F(ReviewsScreenTest, HidingAsksFirstShowingDoesNotAndAFailureToastsTheError) {
  const QStringList ids = writeHallReviews(2);
  ReviewsScreen *screen = open();
  waitForCards(screen, 2);
  log().clear();
  OverlayLayer::of(&window).answerNextConfirm(false);
  tapReview(screen->cardOf(ids[1])->hideButton());
  QTest::qWait(100);
  EXPECT_EQ(writes(), 0);

  OverlayLayer::of(&window).answerNextConfirm(true);
  tapReview(screen->cardOf(ids[1])->hideButton());
  ASSERT_TRUE(waitUntil([&] { return toastText() == text(u"reviews.hidden_toast"); }));
  ASSERT_TRUE(waitUntil([&] {
    ReviewCard *card = screen->cardOf(ids[1]);
    // A count of one means the hidden badge alone, since these reviews were on the server before
    // the screen opened and are not marked new.
    return card && card->review().isHidden() && card->badges().size() == 1;
  }));
  // No confirmation is queued: showing must not ask.
  tapReview(screen->cardOf(ids[1])->hideButton());
  ASSERT_TRUE(waitUntil([&] { return toastText() == text(u"reviews.shown_toast"); }));
  // One PATCH for hiding and one for showing; the declined attempt added none.
  EXPECT_EQ(log().count("PATCH", QStringLiteral("/reviews/*")), 2);

  faults().failNext("PATCH", QStringLiteral("/reviews/*"), 500, QStringLiteral("server_error"));
  OverlayLayer::of(&window).answerNextConfirm(true);
  tapReview(screen->cardOf(ids[0])->hideButton());
  ASSERT_TRUE(waitUntil([&] {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast && toast->isError();
  }));
  // The failed change must be undone on the card too, so the page has to settle again before the
  // card is read.
  ASSERT_TRUE(waitUntil([&] { return screen->isSettled() && screen->cardOf(ids[0]); }));
  EXPECT_FALSE(screen->cardOf(ids[0])->review().isHidden());  // rolled back
}

// The menu's names load again (pull to refresh does it): the cards shown take the new name in
// place and the page is not built again.
TEST_F(ReviewsScreenTest, ANamesReloadRenamesTheCardsInPlace) {
  addProduct(QStringLiteral("p-odd"), QStringLiteral("odd tea"));
  Written odd;
  odd.productId = QStringLiteral("p-odd");
  writeReview(odd, 1);
  ReviewsScreen *screen = open();
  waitForCards(screen, 1);
  ProductNamesNotifier &names = scope.read<ProductNamesNotifier>();
  ASSERT_TRUE(waitUntil([&] {
    // The old name must be on the card before it is changed, otherwise the test could pass on a
    // first load that already brings the new name.
    return names.value().hasValue() && screen->isSettled() &&
           screen->cards().first()->subjectText() == QStringLiteral("odd tea");
  }));
  // A QPointer turns null when its widget is deleted, so a card that was rebuilt can't pass for
  // the one first shown.
  const QPointer<ReviewCard> card(screen->cards().first());
  const QPointer<PageScaffold> page(screen->scaffold());
  renameProduct(QStringLiteral("p-odd"), QStringLiteral("even tea"));
  names.invalidate();
  ASSERT_TRUE(waitUntil([&] { return card && card->subjectText() == QStringLiteral("even tea"); }))
      << (card ? card->subjectText().toStdString() : "the card was deleted");
  // Leaves time for a late rebuild of the page, which would otherwise come after the identity
  // checks and go unseen.
  QTest::qWait(50);
  EXPECT_EQ(screen->scaffold(), page.data());
  EXPECT_EQ(screen->cards().first(), card.data());
}

TEST_F(ReviewsScreenTest, FiltersArePickedFromTheirButtonsAndAnEmptyFilteredListCanBeCleared) {
  // The id contains colons and must come back whole from the picker. No review belongs to this
  // product, so choosing it leaves the list empty.
  addProduct(QStringLiteral("p:odd:1"), QStringLiteral("aardvark tea"));
  Written latte;
  latte.productId = QStringLiteral("p-latte");
  writeReview(latte, 2);
  writeHallReviews(1);
  ReviewsScreen *screen = open();
  waitForCards(screen, 2);
  ProductNamesNotifier &names = scope.read<ProductNamesNotifier>();
  // The pick below goes by position among the products, so their names have to be loaded before
  // the picker opens.
  ASSERT_TRUE(waitUntil([&] { return names.value().hasValue(); }));
  ASSERT_TRUE(waitUntil([&] { return screen->isSettled() && screen->filterBar(); }));
  EXPECT_EQ(screen->filterBar()->clearButton(), nullptr);

  // all, cafe, then products by lower-cased name: "aardvark tea" first.
  OverlayLayer::of(&window).answerNextPick(2);
  tapReview(screen->filterBar()->targetButton());
  ASSERT_TRUE(waitUntil(
      [&] { return scope.read<ReviewsFilterNotifier>().value().productId == "p:odd:1"; }));
  EXPECT_EQ(scope.read<ReviewsFilterNotifier>().value().target, ReviewTarget::product);
  ASSERT_TRUE(waitUntil([&] {
    return listShown(screen) && screen->emptyState() && screen->filterBar() &&
           screen->filterBar()->clearButton();
  }));
  EXPECT_EQ(screen->emptyState()->title(), text(u"reviews.empty_filtered"));
  EXPECT_EQ(screen->emptyState()->message(), std::nullopt);
  EXPECT_EQ(screen->filterBar()->targetButton()->value(), "aardvark tea");

  OverlayLayer::of(&window).answerNextPick(1);  // five stars
  tapReview(screen->filterBar()->ratingButton());
  ASSERT_TRUE(waitUntil([&] { return scope.read<ReviewsFilterNotifier>().value().rating == 5; }));
  OverlayLayer::of(&window).answerNextPick(2);  // hidden
  // Each choice reloads the list and may rebuild the bar, so the next button is taken from the bar
  // that stands once the page has settled.
  ASSERT_TRUE(waitUntil([&] { return screen->isSettled() && screen->filterBar(); }));
  tapReview(screen->filterBar()->statusButton());
  ASSERT_TRUE(waitUntil(
      [&] { return scope.read<ReviewsFilterNotifier>().value().status == ReviewStatus::hidden; }));
  ASSERT_TRUE(waitUntil([&] { return screen->isSettled() && screen->filterBar(); }));
  EXPECT_EQ(screen->filterBar()->statusButton()->value(), text(u"reviews.status_hidden"));

  tapReview(screen->filterBar()->clearButton());
  // By now product, rating and status are all set, so a default filter shows that one tap clears
  // the three together.
  ASSERT_TRUE(waitUntil([&] { return scope.read<ReviewsFilterNotifier>().value().isDefault(); }));
  waitForCards(screen, 2);
}

// The filters stand over the summary and the cards in their one centred column, not at the
// page's edge, and leave room before the summary; in Arabic too, from the other side.
TEST_F(ReviewsScreenTest, TheFiltersShareTheColumnOfTheSummaryAndTheCards) {
  writeHallReviews(2);
  for (const char *locale : {"en", "ar"}) {
    for (const int width : {1280, 900, 480}) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(width));
      scope.read<Translations>().setAppLocale(QString::fromLatin1(locale));
      window.setLayoutDirection(QByteArray(locale) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
      window.resize(width, 820);
      ReviewsScreen *screen = open();
      // From the second round on the window is already visible, and a child added then stays
      // hidden until it is shown itself.
      screen->show();
      waitForCards(screen, 2);
      // The bar, the summary and the cards may have different parents, so their places are
      // compared in the window's coordinates.
      const auto inWindow = [&](const QWidget *widget) {
        return QRect(widget->mapTo(&window, QPoint()), widget->size());
      };
      ASSERT_NE(screen->filterBar(), nullptr);
      // The column settles over a few layout passes after the resize, later on a busy machine.
      waitUntil([&] {
        // The result of this wait is not asserted. If the column doesn't settle, the expectations
        // below name the edge that is off.
        const QRect bar = inWindow(screen->filterBar()), summary = inWindow(screen->summary());
        return bar.left() == summary.left() && bar.right() == summary.right() &&
               summary.top() - bar.bottom() >= 12;
      });
      const QRect bar = inWindow(screen->filterBar());
      const QRect summary = inWindow(screen->summary());
      const QRect card = inWindow(screen->cards().front());
      EXPECT_EQ(bar.left(), summary.left());
      EXPECT_EQ(bar.right(), summary.right());
      EXPECT_EQ(card.left(), summary.left());
      // In a window 1280 wide the column stays within 720 and its centre lies near 640.
      EXPECT_LE(summary.width(), 720);
      EXPECT_NEAR(summary.center().x(), width / 2, 16);  // a scroll bar may take its side
      EXPECT_GE(summary.top() - bar.bottom(), 12);
      // Deleted here so that the next round starts with a single screen in the window, built for
      // its own width and language.
      delete screen;
    }
  }
}

TEST_F(ReviewsScreenTest, ALiveReviewComesOnTopMarkedNewAndPullingToRefreshClearsTheMark) {
  writeHallReviews(2);
  ReviewsScreen *screen = open();
  waitForCards(screen, 2);
  Written guest;
  guest.nickname = QStringLiteral("Newcomer");
  const QString fresh = guestWrites(guest);
  waitForCards(screen, 3);
  ReviewCard *top = screen->cards().first();
  EXPECT_EQ(top->review().id(), fresh);
  ASSERT_EQ(top->badges().size(), 1);
  EXPECT_EQ(top->badges()[0]->objectName(), "reviewNewBadge");
  // On a card that arrives live the outline grows step by step, so the test waits for it to be
  // nearly full.
  ASSERT_TRUE(waitUntil([&] { return screen->cards().first()->outlineStrength() > 0.99; }));
  runTask(screen->refreshReviews());
  // The refresh may replace the cards, so the first one is looked up afresh here and the earlier
  // pointer is not used again.
  ASSERT_TRUE(waitUntil([&] { return screen->isSettled() && !screen->cards().first()->isNew(); }));
  EXPECT_TRUE(screen->cards().first()->badges().isEmpty());
}

// A refresh that fails says so and keeps the reviews shown.
TEST_F(ReviewsScreenTest, AFailedRefreshToastsItsErrorAndKeepsTheReviews) {
  writeHallReviews(2);
  ReviewsScreen *screen = open();
  waitForCards(screen, 2);
  const QPointer<ReviewCard> shown(screen->cards().first());
  faults().failNext("GET", kHallPath, 503, QStringLiteral("unavailable"));
  // runTask returns when the refresh has ended, so the toast can be read straight away.
  runTask(screen->refreshReviews());
  Toast *toast = OverlayLayer::of(&window).toasts().current();
  ASSERT_TRUE(toast);
  EXPECT_TRUE(toast->isError());
  // The same card widget is still alive, so the list was kept and not cleared and filled again.
  EXPECT_TRUE(shown);
  EXPECT_EQ(screen->cards().size(), 2);
}

// The first page brings 20 of the 25 reviews and the second the remaining 5, after which there is
// nothing left to load.
TEST_F(ReviewsScreenTest, LoadMoreIsOffWhileAPageLoadsAndGoneAfterTheLast) {
  writeHallReviews(25);
  ReviewsScreen *screen = open();
  waitForCards(screen, 20);
  ASSERT_NE(screen->loadMoreButton(), nullptr);
  // Holds back one answer for 300 ms, so that the button can be seen switched off while the page
  // is on its way.
  faults().delay("GET", kHallPath, 300ms, 1);
  tapReview(screen->loadMoreButton());
  ASSERT_TRUE(waitUntil([&] {
    return screen->isSettled() && screen->loadMoreButton() &&
           !screen->loadMoreButton()->isTapEnabled();
  }));
  waitForCards(screen, 25);
  EXPECT_EQ(screen->loadMoreButton(), nullptr);
}

// Runs the same screen on data whose names are long, to put the layout under strain.
class ReviewsLongNamesTest : public ReviewsScreenTest {
 protected:
  bool longNames() const override { return true; }
  // Fills each text a card can show, from guest and table to comment and reply, so that they
  // compete for room at the same time.
  static Written longTextsReview() {
    Written review;
    review.productId = QStringLiteral("p-espresso");  // the seed's 90-character name
    review.nickname = QStringLiteral("Maximiliana Alexandrina von Hohenzollern-Sigmaringen");
    review.tableName = QStringLiteral("Terrace by the garden fountain, second row");
    review.comment = QStringLiteral(
        "The espresso was perfect and the staff were very friendly; we will come back with the "
        "whole family next weekend for the long breakfast.");
    review.reply = QStringLiteral("Thank you so much! We look forward to seeing you all again.");
    return review;
  }
};

// The reviews are 3, 4 and 5 to 7 minutes old, so no two share a time. Together they cover a long
// card with a reply, a hidden one with one star and three plain ones.
TEST_F(ReviewsLongNamesTest, TheListPassesTheScreenCheckInEveryLook) {
  const Written long1 = longTextsReview();
  writeReview(long1, 3);
  Written hiddenOne;
  hiddenOne.hidden = true;
  hiddenOne.rating = 1;
  writeReview(hiddenOne, 4);
  writeHallReviews(3, 5);
  // A first screen loads the reviews and the product names into the scope, so the screens built
  // for the check start from data that is already there.
  ReviewsScreen *warm = open();
  waitForCards(warm, 5);
  ASSERT_TRUE(waitUntil([&] { return scope.read<ProductNamesNotifier>().value().hasValue(); }));
  delete warm;
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new ReviewsScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare =
           [&](QWidget *screen, const screen_check::ScreenLook &) {
             // The cast holds because the factory above makes nothing but ReviewsScreen. The wait
             // keeps a look from being judged before its five cards are in place.
             waitUntil([&] { return static_cast<ReviewsScreen *>(screen)->cards().size() == 5; });
           }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
