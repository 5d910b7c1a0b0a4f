/*
 * Builds the revenue card from one daily report and draws its split by payment method. The report
 * is first turned into a fixed list of method items, which then feeds both the bar and the legend,
 * so their order and colours agree. The card's texts and amounts are set once in the constructor,
 * and new figures need a new card. The branding colour is different: the bar, the meal voucher's
 * dot and the card's tint read it again later, so it can change while the card lives.
 */
#include "features/reports/payments_section.h"

#include "core/i18n/translations.h"
#include "design/flow_layout.h"
#include "design/kit_text.h"
#include "features/reports/change_indicator.h"
#include "features/reports/percent_change.h"
#include "features/reports/report_card.h"
#include "features/reports/report_colours.h"
#include "features/reports/report_metrics.h"
#include "features/reports/report_money.h"
#include "features/reports/report_period_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

QList<PaymentMethodItem> paymentMethodItems(const Translations &translations,
                                            const DailyReport &report, const QColor &seed) {
  // A method missing from the report counts as 0. The amount for "other" is read under its own key
  // and is not a sum of what the remaining methods leave over.
  const auto amount = [&](const char *method) {
    return report.byMethod().value(QString::fromLatin1(method), 0);
  };
  // The list has the same five entries whatever the report holds; leaving out empty ones is up to
  // the bar and the legend. The meal voucher takes the seed without its alpha, or an invalid
  // colour when the seed is invalid.
  return {
      {QStringLiteral("cash"), translations.text(TextKey(u"reports.cash")), amount("cash"),
       QColor::fromRgba(report_colours::cash), true},
      {QStringLiteral("card"), translations.text(TextKey(u"reports.card")), amount("card"),
       QColor::fromRgba(report_colours::card), true},
      {QStringLiteral("meal_voucher"), translations.text(TextKey(u"reports.meal_voucher")),
       amount("meal_voucher"), seed.isValid() ? QColor(seed.rgb()) : QColor(), false},
      {QStringLiteral("on_account"), translations.text(TextKey(u"reports.on_account")),
       amount("on_account"), QColor::fromRgba(report_colours::onAccount), false},
      {QStringLiteral("other"), translations.text(TextKey(u"reports.other")), amount("other"),
       QColor::fromRgba(report_colours::other), false},
  };
}

PaymentMethodBar::PaymentMethodBar(QList<PaymentMethodItem> items, QWidget *parent)
    : KitWidget(parent), m_items(std::move(items)) {
  setFixedHeight(report_metrics::methodBar);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The bar only shows figures, so pointer events go to the widget beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Amounts of 600, 300 and 100 at width 200 give 120, 60 and 20. Each item keeps an entry, even at
// 0, because painting uses one index for items and widths. A sum of 0 gives zeros instead of a
// division by zero.
QList<double> PaymentMethodBar::partWidths(double width) const {
  qint64 sum = 0;
  for (const PaymentMethodItem &item : m_items) sum += item.amount;
  QList<double> widths;
  for (const PaymentMethodItem &item : m_items)
    widths << (item.amount > 0 && sum > 0 ? double(item.amount) * width / double(sum) : 0.0);
  return widths;
}

void PaymentMethodBar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), report_metrics::methodBarRadius,
                      report_metrics::methodBarRadius);
  // The parts are plain rectangles; clipping rounds the outer ends of the bar while the joints
  // between parts stay straight.
  p.setClipPath(clip);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const QList<double> widths = partWidths(width());
  // Width used so far from the reading start. In a right-to-left bar 200 wide, a first part of 120
  // begins at 80 and a second of 60 at 20.
  double x = 0;
  for (qsizetype i = 0; i < m_items.size(); ++i) {
    if (widths[i] <= 0) continue;
    // Parts follow the reading direction.
    const double left = rtl ? width() - x - widths[i] : x;
    // The meal voucher wears the branding colour of the window it is in.
    const bool seeded = m_items[i].method == QLatin1String("meal_voucher");
    // The seed is read at each paint, so the colour stored in the meal voucher's item is not used
    // here.
    p.fillRect(QRectF(left, 0, widths[i], height()), seeded ? glass().seed : m_items[i].colour);
    x += widths[i];
  }
}

namespace {

// An 8 × 8 dot in a method's colour; without one, in the branding colour.
class LegendDot : public KitWidget {
 public:
  explicit LegendDot(std::optional<QColor> colour) : m_colour(colour) {
    setFixedSize(report_metrics::legendDot, report_metrics::legendDot);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The fallback is looked up while painting, so a dot without its own colour follows a changed
    // seed.
    p.setBrush(m_colour.value_or(glass().seed));
    p.drawEllipse(QRectF(rect()));
  }

 private:
  std::optional<QColor> m_colour;
};

// Passing no colour is how the caller asks for the branding colour.
QWidget *legendEntry(const QString &text, std::optional<QColor> colour) {
  auto *entry = new QWidget;
  auto *layout = new QHBoxLayout(entry);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(report_metrics::legendDotGap);
  layout->addWidget(new LegendDot(colour), 0, Qt::AlignVCenter);
  layout->addWidget(new KitText(text, KitTextStyle::of(TextRole::bodySmall).tabularDigits()));
  return entry;
}

}  // namespace

PaymentsSection::PaymentsSection(const Translations &translations, const DailyReport &report,
                                 QWidget *parent)
    : GlassSurface(GlassStyle{}, parent) {
  // The tint comes from glass(), which can be asked only once the base is built, so the base
  // starts with a default style that is replaced here.
  setGlassStyle(reportCardStyle(report_metrics::cardInset, glass().seed));
  const QString currency = report.currency();
  // Holds references to the translations and to the local currency, so it must not be kept beyond
  // this constructor.
  const auto money = [&](qint64 amount) { return reportMoney(translations, amount, currency); };
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new KitText(translations.text(TextKey(u"reports.revenue")),
                                KitTextStyle::of(TextRole::labelSmall)));
  layout->addSpacing(report_metrics::titleGap);
  layout->addWidget(new KitText(
      money(report.revenue()), KitTextStyle::of(TextRole::displayMedium).tabularDigits().scaled()));

  // Comparison with the period before.
  if (const std::optional<ComparePoint> &compare = report.compare();
      compare && percentChange(report.revenue(), compare->revenue())) {
    // Reached only when a percentage exists: without a previous period, or with a previous revenue
    // of 0, the line is left out and the comparison text stays empty.
    const QString range =
        reportPeriodLabel(translations.locale(), compare->from().toQDateTime().date(),
                          compare->to().toQDateTime().date(), u"yMMMd") +
        QStringLiteral(" · ") + money(compare->revenue());
    // A comparison that stops at a time of day gets the wording that names that time.
    m_comparison = compare->until()
                       ? translations.text(TextKey(u"reports.vs_previous_until"),
                                           {{"range", range}, {"time", *compare->until()}})
                       : translations.text(TextKey(u"reports.vs_previous"), {{"range", range}});
    auto *line = new QWidget;
    auto *flow = new FlowLayout(report_metrics::legendLineGap, report_metrics::legendLineGap, line);
    flow->setCentred(true);
    flow->addWidget(new ChangeIndicator(translations, report.revenue(), compare->revenue()));
    flow->addWidget(new KitText(m_comparison, KitTextStyle::of(TextRole::bodySmall).secondary()));
    layout->addWidget(line);
  }

  const QList<PaymentMethodItem> items = paymentMethodItems(translations, report, glass().seed);
  // Without revenue there is no bar and m_bar stays null, so users of methodBar() have to check
  // it.
  if (report.revenue() > 0) {
    layout->addSpacing(report_metrics::methodBarGap);
    m_bar = new PaymentMethodBar(items);
    layout->addWidget(m_bar);
  }
  layout->addSpacing(report_metrics::legendGap);
  auto *legend = new QWidget;
  auto *flow =
      new FlowLayout(report_metrics::legendEntryGap, report_metrics::legendLineGap, legend);
  for (const PaymentMethodItem &item : items) {
    // Cash and card stay in the legend even at 0. With card at 500 and nothing else, the entries
    // are cash and card.
    if (!item.alwaysListed && item.amount <= 0) continue;
    m_legend << item.label + QStringLiteral("  ") + money(item.amount);
    // The meal voucher is passed without a colour so that its dot, like its part of the bar, takes
    // the seed when painted.
    flow->addWidget(legendEntry(m_legend.back(), item.method == QLatin1String("meal_voucher")
                                                     ? std::nullopt
                                                     : std::optional<QColor>(item.colour)));
  }
  layout->addWidget(legend);

  if (report.receivablesOpen() > 0) {
    layout->addSpacing(report_metrics::legendGap);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("receivables-open"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the label the spare width and pushes the amount to the end of the
    // row.
    rowLayout->addWidget(new KitText(translations.text(TextKey(u"reports.receivables_open")),
                                     KitTextStyle::of(TextRole::bodySmall)),
                         1);
    rowLayout->addWidget(new KitText(money(report.receivablesOpen()),
                                     KitTextStyle::of(TextRole::bodySmall).tabularDigits()));
    layout->addWidget(row);
  }
  setChild(column);
}

void PaymentsSection::kitChanged() {
  // The style holds a copy of the seed as its tint, so it has to be made again when the kit
  // changes.
  setGlassStyle(reportCardStyle(report_metrics::cardInset, glass().seed));
  GlassSurface::kitChanged();
}
