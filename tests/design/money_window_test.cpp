/*
 * Checks how amounts are shown and how a window's width selects its layout class. MoneyFormatter
 * turns hundredths into the locale's currency pattern and keeps one formatter for each pair of
 * locale and currency, while widgets take that pair from the KitContext of their window. The ink
 * test renders an amount into an image to see which columns it really paints. The last tests pin
 * the widths at which the class changes and the page padding that goes with it.
 */
#include "design/kit_context.h"
#include "design/money_formatter.h"
#include "design/money_text.h"
#include "design/window_class.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct MoneyCase {
  const char *locale;
  const char *currency;
  // Always in hundredths, also for a currency shown without decimals: 12345 in JPY shows as 123,
  // and 150 rounds to 2.
  qint64 amount;
  // UTF-16, so that no-break spaces and direction marks can be written as visible escapes; they
  // are part of the comparison.
  const char16_t *expected;
};

// What ICU 72 gives, checked against each locale's currency pattern.
const MoneyCase kMoney[] = {
    {"tr", "TRY", 12345, u"₺123,45"},
    {"tr", "TRY", -12345, u"-₺123,45"},
    {"tr", "EUR", 150, u"€1,50"},
    {"tr", "JPY", 12345, u"¥123"},
    {"en", "TRY", 12345, u"₺123.45"},
    {"en", "EUR", -12345, u"-€123.45"},
    {"en", "JPY", 150, u"¥2"},  // 1.50 shown without decimals.
    {"en", "CHF", 150, u"CHF\u00A01.50"},
    {"de", "TRY", 12345, u"123,45\u00A0₺"},
    {"de", "EUR", -12345, u"-123,45\u00A0€"},
    {"de", "JPY", 12345, u"123\u00A0¥"},
    {"de", "EUR", 123456789, u"1.234.567,89\u00A0€"},
    {"ar", "TRY", 12345, u"\u200F١٢٣٫٤٥\u00A0₺"},
    {"ar", "EUR", -12345, u"\u061C-\u200F١٢٣٫٤٥\u00A0€"},
    {"ar", "JPY", 12345, u"\u200F١٢٣\u00A0¥"},
};

TEST(FormatMoney, LocalePatternAndSymbolForEachCurrency) {
  // One formatter serves all the cases, so an entry kept for one locale and currency but handed
  // out for another would show up as a wrong text.
  MoneyFormatter formatter;
  for (const MoneyCase &c : kMoney)
    EXPECT_EQ(
        formatter.format(c.amount, QString::fromLatin1(c.locale), QString::fromLatin1(c.currency)),
        QString::fromUtf16(c.expected))
        << c.locale << ' ' << c.currency << ' ' << c.amount;
}

TEST(FormatMoney, SymbolTableAndUnknownCodes) {
  EXPECT_EQ(currencySymbol(QStringLiteral("JPY")), currencySymbol(QStringLiteral("CNY")));
  EXPECT_EQ(currencySymbol(QStringLiteral("SAR")), QString::fromUtf16(u"ر.س"));
  EXPECT_EQ(currencySymbol(QStringLiteral("CHF")), QStringLiteral("CHF"));
  // CNY shares its sign with JPY but keeps two decimals, so the number of decimals has to follow
  // the code and not the symbol.
  EXPECT_EQ(formatMoney(150, QStringLiteral("en"), QStringLiteral("CNY")), QStringLiteral("¥1.50"));
}

TEST(FormatMoney, OneFormatterPerLocaleAndCurrency) {
  MoneyFormatter formatter;
  formatter.format(100, QStringLiteral("tr"), QStringLiteral("TRY"));
  formatter.format(200, QStringLiteral("tr"), QStringLiteral("TRY"));
  // The amount is not part of the key: 100 and 200 share one formatter. The next call keeps the
  // currency and changes only the locale, which is enough for a second one.
  EXPECT_EQ(formatter.formatterCount(), 1);
  formatter.format(100, QStringLiteral("ar"), QStringLiteral("TRY"));
  EXPECT_EQ(formatter.formatterCount(), 2);
}

TEST(FormatMoney, WidgetsFollowTheirContextsLocaleAndCurrency) {
  QWidget window;
  auto *kit = new KitContext(&window);
  kit->setMoney(QStringLiteral("en"), QStringLiteral("EUR"));
  // Declared after the window, so it is destroyed first and leaves its parent before the window
  // deletes its children. Deleting a stack object from there would crash.
  MoneyText text(150, &window);
  EXPECT_EQ(text.text(), QStringLiteral("€1.50"));
  // A currency passed in replaces only the context's currency; the decimal point still comes from
  // its "en" locale.
  EXPECT_EQ(formatMoney(&text, 150, QStringLiteral("TRY")), QStringLiteral("₺1.50"));
  // Nothing is called on the widget itself: the change of context alone must renew both its text
  // and its accessible name.
  kit->setMoney(QStringLiteral("de"), QStringLiteral("EUR"));
  EXPECT_EQ(text.text(), QString::fromUtf16(u"1,50\u00A0€"));
  EXPECT_EQ(text.accessibleName(), text.text());
}

// The first and last columns `widget` paints into.
std::pair<int, int> inkColumns(QWidget *widget) {
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Empty render flags leave out the window background and child widgets, so any pixel that is not
  // transparent is the widget's own paint.
  widget->render(&image, {}, {}, QWidget::RenderFlags());
  int first = image.width();
  int last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  // A widget that paints nothing gives {width, -1}, which fails the checks on both edges.
  return {first, last};
}

// An amount asks for the width its figures take, Arabic ones too, so whichever side of a row
// it is placed at, it reaches that side's edge.
TEST(FormatMoney, AnAmountIsAsWideAsItsFiguresInEitherDirection) {
  QWidget window;
  auto *kit = new KitContext(&window);
  for (const char *locale : {"en", "ar"})
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      kit->setMoney(QString::fromLatin1(locale), QStringLiteral("TRY"));
      MoneyText text(123456789, &window);
      // The direction is set apart from the locale, so Arabic figures are also tried left to right
      // and Latin ones right to left.
      text.setLayoutDirection(direction);
      text.resize(text.sizeHint());
      const auto [first, last] = inkColumns(&text);
      EXPECT_LE(first, 2) << locale << ' ' << direction << ' ' << text.text().toStdString();
      // The last column is width - 1, so at most three columns may stay empty on the right.
      EXPECT_GE(last, text.width() - 4)
          << locale << ' ' << direction << ' ' << text.text().toStdString();
    }
}

TEST(WindowClass, WidthThresholds) {
  EXPECT_EQ(windowClassForWidth(599), WindowClass::compact);
  EXPECT_EQ(windowClassForWidth(600), WindowClass::medium);
  EXPECT_EQ(windowClassForWidth(1023), WindowClass::medium);
  EXPECT_EQ(windowClassForWidth(1024), WindowClass::expanded);
  // NaN compares false with every threshold, so the order of the comparisons decides its class; it
  // has to end as compact.
  EXPECT_EQ(windowClassForWidth(std::nan("")), WindowClass::compact);
}

// QMarginsF takes left, top, right, bottom: medium and expanded pages have 8 on the left and 24 on
// the right, and no class pads the bottom.
TEST(WindowClass, PagePaddingByClassIsNotMirrored) {
  EXPECT_EQ(pagePadding(WindowClass::compact), QMarginsF(16, 16, 16, 0));
  EXPECT_EQ(pagePadding(WindowClass::medium), QMarginsF(8, 16, 24, 0));
  EXPECT_EQ(pagePadding(WindowClass::expanded), QMarginsF(8, 16, 24, 0));
  QWidget window;
  window.resize(1100, 700);
  QWidget child(&window);
  // The child is far narrower than 600 itself; the class comes from the 1100 pixels of its window.
  EXPECT_EQ(windowClassOf(&child), WindowClass::expanded);
}

}  // namespace
