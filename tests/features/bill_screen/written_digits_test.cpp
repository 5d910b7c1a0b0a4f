/*
 * Checks that counts and times in the bill's widgets use the same digits as the formatted money,
 * for Arabic and English. For each language a stepper, a chip and an item row are built under one
 * window whose KitContext carries the language and currency. The expected digits are derived from
 * a formatted amount rather than written down, so the test holds whichever digits the installed
 * ICU data picks for a language.
 */
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_chip.h"
#include "design/kit_context.h"
#include "design/money_formatter.h"
#include "design/quantity_stepper.h"
#include "features/bill/bill_item_row.h"
#include "printers.h"
#include "screen_check.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// `latin` in the digits ICU writes the language's amounts in, taken from an amount itself.
QString asAmountsWrite(const QString &latin, const QString &language) {
  // Formatting 0 puts the language's zero in the text; currency signs and separators are skipped
  // until the first digit.
  QChar zero;
  for (QChar c : formatMoney(0, language, QStringLiteral("TRY")))
    if (c.isDigit()) {
      zero = c;
      break;
    }
  QString shown = latin;
  // Unicode keeps the ten digits of a script in a row, so '5' becomes the zero's code plus 5.
  // Other characters stay as they are.
  for (QChar &c : shown)
    if (c >= u'0' && c <= u'9') c = QChar(char16_t(zero.unicode() + (c.unicode() - u'0')));
  return shown;
}

// Joins the text the widget really draws, for widgets whose value is not held in a label that
// could be read.
QString painted(QWidget *widget) {
  QString all;
  for (const screen_check::PaintedText &run : screen_check::paintedTexts(widget)) all += run.text;
  return all;
}

// A line's quantity and time, a stepper's value and a chip's count read in the same digits
// as the amounts of the screen they are on.
TEST(WrittenDigits, FollowTheDigitsOfTheAmountsBesideThem) {
  StateScope scope;
  Translations &translations = scope.read<Translations>();
  for (const QString &language : {QStringLiteral("ar"), QStringLiteral("en")}) {
    translations.setAppLocale(language);
    QWidget window;
    auto *kit = new KitContext(&window);
    kit->setMoney(language, QStringLiteral("TRY"));
    kit->setTranslations(&translations);
    window.resize(600, 300);

    auto *stepper = new QuantityStepper(3, 1, 99, &window);
    auto *chip = new GlassChip(QStringLiteral("Tatlılar"), &window);
    chip->setCount(12);
    BillItem::Fields fields;
    fields.id = QStringLiteral("i-1");
    fields.productName = QStringLiteral("Latte");
    fields.quantity = 2;
    fields.unitPrice = 9000;
    // Built as local time, so the row shows 14 and 05 in whatever time zone the test runs.
    fields.createdAt = DateTime::local(2026, 3, 7, 14, 5);
    auto *row = new BillItemRow(translations, BillItem(fields), false, false, false, &window);
    // No layout manages these widgets, so they get their sizes by hand before being painted.
    stepper->resize(stepper->sizeHint());
    chip->resize(chip->sizeHint());
    row->resize(500, row->sizeHint().height());

    // The stepper must paint nothing but its value, while the chip paints its name first and so is
    // checked at the end of its text.
    EXPECT_EQ(painted(stepper), asAmountsWrite(QStringLiteral("3"), language))
        << language.toStdString();
    EXPECT_TRUE(painted(chip).endsWith(asAmountsWrite(QStringLiteral("12"), language)))
        << language.toStdString() << ": " << painted(chip).toStdString();
    QStringList labels;
    for (QLabel *label : row->findChildren<QLabel *>()) labels << label->text();
    EXPECT_TRUE(labels.contains(asAmountsWrite(QStringLiteral("2"), language)))
        << language.toStdString() << ": " << labels.join(u'|').toStdString();
    EXPECT_TRUE(row->details().contains(asAmountsWrite(QStringLiteral("14"), language)) &&
                row->details().contains(asAmountsWrite(QStringLiteral("05"), language)))
        << language.toStdString() << ": " << row->details().toStdString();
  }
}

}  // namespace
