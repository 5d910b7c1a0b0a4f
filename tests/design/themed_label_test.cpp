#include "design/themed_label.h"
#include "design/kit_context.h"
#include "design/kit_text.h"
#include "design/section_label.h"
#include "screen_check.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QTest>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A label made before it has a window takes the theme of the window it is put in, and
// follows that theme when it changes; a colour worked out from the palette follows too.
TEST(ThemedLabel, TakesTheThemeOfItsWindowAndFollowsIt) {
  QWidget window;
  auto *kit = new KitContext(&window);
  kit->setTheme(buildAppTheme(Brightness::dark));
  auto *plain = new ThemedLabel(QStringLiteral("Total"), TextRole::titleMedium);
  auto *secondary =
      new ThemedLabel(QStringLiteral("22:28"), TextRole::bodySmall, &GlassPalette::textSecondary);
  auto *picked = new ThemedLabel(
      QStringLiteral("Short"), TextRole::bodySmall,
      TextColour([](const GlassPalette &p) { return p.readable(QColor(0xE5, 0x48, 0x4D)); }));
  for (QWidget *label : {static_cast<QWidget *>(plain), static_cast<QWidget *>(secondary),
                         static_cast<QWidget *>(picked)})
    label->setParent(&window);
  const auto colourOf = [](const QLabel *label) {
    return label->palette().color(QPalette::WindowText);
  };
  const GlassPalette dark = buildAppTheme(Brightness::dark).palette;
  EXPECT_EQ(colourOf(plain), dark.text);
  EXPECT_EQ(colourOf(secondary), dark.textSecondary);
  EXPECT_EQ(colourOf(picked), dark.readable(QColor(0xE5, 0x48, 0x4D)));
  EXPECT_EQ(plain->font().pixelSize(), 16);

  kit->setTheme(buildAppTheme(Brightness::light));
  const GlassPalette light = buildAppTheme(Brightness::light).palette;
  EXPECT_EQ(colourOf(plain), light.text);
  EXPECT_EQ(colourOf(secondary), light.textSecondary);
  EXPECT_EQ(colourOf(picked), light.readable(QColor(0xE5, 0x48, 0x4D)));

  secondary->setStrikeOut(true);
  kit->setTheme(buildAppTheme(Brightness::dark));
  EXPECT_TRUE(secondary->font().strikeOut());
}

}  // namespace

namespace {

// On a right-to-left page a Latin text starts at the right like the Arabic around it, wrapped
// or not, a section caption too; a trailing amount ends at the left. A direction change
// follows.
TEST(ThemedLabel, LatinTextStartsAtTheRightOfARightToLeftPage) {
  QWidget window;
  new KitContext(&window);
  window.resize(400, 300);
  window.setLayoutDirection(Qt::RightToLeft);
  auto *plain = new ThemedLabel(QStringLiteral("Salon 5"), TextRole::bodyMedium);
  auto *wrapped = new ThemedLabel(QStringLiteral("Garden terrace"), TextRole::bodyMedium);
  wrapped->setWordWrap(true);
  auto *trailing = new ThemedLabel(QStringLiteral("12.50"), TextRole::bodyMedium);
  trailing->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  auto *caption = new SectionLabel(QStringLiteral("Salon"));
  int y = 0;
  for (QWidget *w : std::initializer_list<QWidget *>{plain, wrapped, trailing, caption}) {
    w->setParent(&window);
    w->setGeometry(0, y, 400, 60);
    y += 70;
  }
  window.show();
  QCoreApplication::processEvents();
  const auto runOf = [](QWidget *label) {
    const auto runs = screen_check::paintedTexts(label);
    return runs.empty() ? QRectF() : runs.front().rect;
  };
  QLabel *captionText = caption->findChild<QLabel *>();
  ASSERT_TRUE(captionText);
  for (QWidget *label : {static_cast<QWidget *>(plain), static_cast<QWidget *>(wrapped),
                         static_cast<QWidget *>(captionText)})
    EXPECT_GT(runOf(label).left(), label->width() / 2.0) << label->metaObject()->className();
  EXPECT_LT(runOf(trailing).right(), trailing->width() / 2.0);

  window.setLayoutDirection(Qt::LeftToRight);
  QCoreApplication::processEvents();
  EXPECT_LT(runOf(plain).right(), plain->width() / 2.0);
  EXPECT_GT(runOf(trailing).left(), trailing->width() / 2.0);
}

// Someone's own words in Latin letters on a right-to-left page start at the right but run left
// to right to their end: the full stop after the last word, the ellipsis where the text is cut.
TEST(KitText, OwnWordsRunInTheirLettersDirectionOnARightToLeftPage) {
  QWidget window;
  new KitContext(&window);
  window.resize(300, 200);
  window.setLayoutDirection(Qt::RightToLeft);
  const KitTextStyle own = KitTextStyle::of(TextRole::bodyMedium).inOwnDirection();
  auto *comment = new KitText(
      QStringLiteral("We waited forty minutes for the flatbreads and had to ask twice."),
      own.lines(3), &window);
  auto *name = new KitText(QStringLiteral("Defne Nur Yildirim-Ozdemir"), own, &window);
  comment->setGeometry(0, 0, 300, 80);
  name->setGeometry(0, 100, 120, 30);
  window.show();
  QCoreApplication::processEvents();
  const auto runs = [](KitText *text) { return screen_check::paintedTexts(text); };
  const auto endOf = [](const std::vector<screen_check::PaintedText> &painted, QChar mark) {
    for (const screen_check::PaintedText &run : painted)
      if (run.text.endsWith(mark)) return std::optional(run);
    return std::optional<screen_check::PaintedText>();
  };
  // Even with the whole application right to left, as it may run.
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  for (const auto &[text, mark] :
       {std::pair(comment, QChar(u'.')), std::pair(name, QChar(0x2026))}) {
    const std::vector<screen_check::PaintedText> painted = runs(text);
    const std::optional<screen_check::PaintedText> last = endOf(painted, mark);
    // Drawn as the end of a run of letters, at the right of its line.
    ASSERT_TRUE(last && last->text.size() > 1) << text->text().toStdString();
    for (const screen_check::PaintedText &run : painted) {
      if (std::abs(run.rect.bottom() - last->rect.bottom()) < 1) {
        EXPECT_LE(run.rect.right(), last->rect.right() + 0.5) << run.text.toStdString();
      }
    }
    EXPECT_GT(last->rect.right(), text->width() - 3) << last->text.toStdString();
  }
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Captions are spaced out, but not a script whose letters join: space pulls the joins apart.
// The caption follows its text, also when a new language gives it another while it is shown.
// A wrapped text takes the lines its words break into at each width, also at the widths
// around its own where it just fits or not, and a new text is measured anew.
TEST(KitText, WrappedTextTakesTheLinesItsWidthBreaksItInto) {
  QWidget window;
  new KitContext(&window);
  auto *text = new KitText(QString(), KitTextStyle::of(TextRole::bodyMedium).lines(3), &window);
  const auto linesAt = [&](const QString &shown, int width) {
    QTextLayout layout(shown, text->font());
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid() && lines < 3;
         line = layout.createLine()) {
      line.setLineWidth(width);
      ++lines;
    }
    layout.endLayout();
    return lines;
  };
  for (const QString &shown :
       {QStringLiteral("Busiest hours"), QStringLiteral("Takeaway and table orders, all day "),
        QStringLiteral("Fifty-two guests\non the terrace"),
        QStringLiteral("Revenue by the hour of each weekday across the whole period")}) {
    SCOPED_TRACE(shown.toStdString());
    text->setText(shown);
    const double natural = QFontMetricsF(text->font()).horizontalAdvance(shown);
    const double lineHeight = QFontMetricsF(text->font()).height();
    QList<int> widths{120, 900};
    for (int width = int(natural) - 12; width <= int(natural) + 3; ++width) widths << width;
    for (int width : widths)
      EXPECT_EQ(text->heightForWidth(width), int(std::ceil(linesAt(shown, width) * lineHeight)))
          << width;
  }
}

TEST(ThemedLabel, CaptionsKeepTheirSpacingOnlyForLettersThatDoNotJoin) {
  QWidget window;
  new KitContext(&window);
  ThemedLabel *caption = captionLabel(QStringLiteral("Payments"));
  caption->setParent(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto spacingAfterPaint = [&](const QString &text) {
    caption->setText(text);
    caption->repaint();
    return caption->font().letterSpacing();
  };
  EXPECT_GT(spacingAfterPaint(QStringLiteral("PAYMENTS")), 0);
  EXPECT_EQ(spacingAfterPaint(QStringLiteral("طرق الدفع")), 0);
  EXPECT_GT(spacingAfterPaint(QStringLiteral("ОПЛАТА")), 0);
  KitText arabic(QStringLiteral("طرق الدفع"), KitTextStyle::of(TextRole::labelSmall));
  KitText latin(QStringLiteral("Payments"), KitTextStyle::of(TextRole::labelSmall));
  EXPECT_EQ(arabic.font().letterSpacing(), 0);
  EXPECT_GT(latin.font().letterSpacing(), 0);
}

}  // namespace
