/*
 * Lists the steps from gross sales to net revenue as rows of label and amount, followed by tips
 * and a breakdown by kind and reason. The constructor does all the work in display order, and its
 * rows go through addRow(), which puts each one on screen and records it as text. The figures are
 * taken from the report as they are; the section formats them but does no sums of its own.
 */
#include "features/reports/adjustments_section.h"

#include "core/i18n/translations.h"
#include "design/divider_line.h"
#include "design/kit_text.h"
#include "features/reports/report_card.h"
#include "features/reports/report_metrics.h"
#include "features/reports/report_money.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

AdjustmentsSection::AdjustmentsSection(const Translations &translations, const DailyReport &report,
                                       QWidget *parent)
    : GlassSurface(reportCardStyle(report_metrics::cardInset), parent) {
  const Adjustments &a = report.adjustments();
  // Captures by reference, which is fine because it is used only while the constructor runs.
  const auto money = [&](qint64 amount) {
    return reportMoney(translations, amount, report.currency());
  };
  // The amounts taken off are held as positive numbers, so the sign is put in front of the
  // formatted text: a discount of 500 is shown as a minus followed by the money text for 500.
  const QString minus = QStringLiteral("\u2212");
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new KitText(translations.text(TextKey(u"reports.adjustments")),
                                KitTextStyle::of(TextRole::labelSmall)));
  layout->addSpacing(report_metrics::titleGap);
  addRow(column, translations.text(TextKey(u"reports.gross_sales")), money(a.grossSales()), false);
  // An adjustment of zero gets no row, here and in the checks below. Gross sales and net revenue
  // are shown even at zero.
  if (a.discounts() > 0)
    addRow(column, translations.text(TextKey(u"reports.discounts")), minus + money(a.discounts()),
           false);
  if (a.comps() > 0)
    addRow(column, translations.text(TextKey(u"reports.comps")), minus + money(a.comps()), false);
  if (a.writeoffs() > 0)
    addRow(column, translations.text(TextKey(u"reports.writeoffs")), minus + money(a.writeoffs()),
           false);
  if (a.serviceCharges() > 0)
    addRow(column, translations.text(TextKey(u"reports.service_charges")),
           QStringLiteral("+") + money(a.serviceCharges()), false);
  layout->addWidget(new DividerLine(0));
  // Net revenue is read from the report, so it does not depend on which of the rows above were
  // left out.
  addRow(column, translations.text(TextKey(u"reports.net_revenue")), money(a.netRevenue()), true);
  layout->addWidget(new KitText(translations.text(TextKey(u"reports.net_hint")),
                                KitTextStyle::of(TextRole::bodySmall).secondary().lines(3)));
  // Tips stand below the net line and carry no sign, as they are not one of the steps leading to
  // it.
  if (a.tips() > 0)
    addRow(column, translations.text(TextKey(u"reports.tips")), money(a.tips()), false);
  if (!a.byReason().isEmpty()) {
    layout->addSpacing(report_metrics::reasonGap);
    for (const ReasonStat &reason : a.byReason()) {
      // Kinds come from the server; one the client has no word for shows as it came.
      const TextKey kindKey = TextKey::composed(QStringLiteral("reports.kind_") + reason.kind());
      const QString kind = translations.has(kindKey) ? translations.text(kindKey) : reason.kind();
      // The reason "auto" is a marker and gets a translated text; other reasons are shown as they
      // came. A reason counted three times ends in "×3".
      const QString why = reason.reason() == QLatin1String("auto")
                              ? translations.text(TextKey(u"reports.auto_rounding"))
                              : reason.reason();
      addRow(column,
             kind + QStringLiteral(" · ") + why + QStringLiteral(" ×") +
                 QString::number(reason.count()),
             money(reason.amount()), false);
    }
  }
  setChild(column);
}

// The column must already have a QVBoxLayout, because the cast below is not checked.
void AdjustmentsSection::addRow(QWidget *column, const QString &label, const QString &value,
                                bool emphasised) {
  const TextRole role = emphasised ? TextRole::titleSmall : TextRole::bodyMedium;
  auto *row = new QWidget;
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, report_metrics::adjustRowPad, 0, report_metrics::adjustRowPad);
  layout->setSpacing(report_metrics::rowGap);
  // The stretch gives the label the spare width and pushes the value to the trailing edge.
  layout->addWidget(new KitText(label, KitTextStyle::of(role)), 1);
  layout->addWidget(new KitText(
      value, KitTextStyle::of(role).tabularDigits().aligned(Qt::AlignTrailing | Qt::AlignVCenter)));
  static_cast<QVBoxLayout *>(column->layout())->addWidget(row);
  // Recorded in the same call that adds the widget, so rows() keeps the order on screen.
  m_rows << label + QStringLiteral(": ") + value;
}
