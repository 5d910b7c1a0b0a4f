/*
 * Turns the figures of a report into the widgets of its page, section by section. The functions
 * ending in Section put a title label before the content, while those ending in Blocks return the
 * content alone, for a caller that places the label itself. They hand back newly made widgets
 * without a parent, which the caller has to put in a layout. The products section and the busy
 * hours card are widgets that live on instead: setReport and setSummary bring new figures into
 * them. In the products section a new report, a keystroke and the button all end in rebuildList,
 * which reads the stored report and state.
 */
#include "features/reports/report_sections.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/kit_text.h"
#include "design/layout_now.h"
#include "design/search_field.h"
#include "design/section_label.h"
#include "features/reports/adjustments_section.h"
#include "features/reports/busiest_hours_heatmap.h"
#include "features/reports/daily_revenue_chart.h"
#include "features/reports/payments_section.h"
#include "features/reports/report_card.h"
#include "features/reports/report_kpi.h"
#include "features/reports/report_metrics.h"
#include "features/reports/report_money.h"
#include "features/reports/report_ranked_list.h"
#include "features/reports/report_rows.h"
#include "features/reports/report_search.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rows shown before the list is opened in full. The button is offered only above this number, so
// 10 products have none and 11 do.
constexpr qsizetype kTopProducts = 10;
constexpr int kSearchInsetY = 12;
constexpr int kShowAllGap = 8;

// An id that matches none of the four tests gets the overview title, so a new section needs its
// own line here or it is shown under the wrong heading.
QString sectionTitle(const Translations &t, const QString &id) {
  if (id == QLatin1String("products")) return t.text(TextKey(u"reports.section_products"));
  if (id == QLatin1String("staff")) return t.text(TextKey(u"reports.section_staff"));
  if (id == QLatin1String("hours")) return t.text(TextKey(u"reports.section_hours"));
  if (id == QLatin1String("cash")) return t.text(TextKey(u"reports.section_cash"));
  return t.text(TextKey(u"reports.section_overview"));
}

SectionLabel *sectionLabel(const Translations &translations, const QString &id) {
  return reportSectionLabel(translations, id);
}

// Counts are plain decimal numbers, as every other figure of the page that counts things.
QString count(qint64 n) {
  return QString::number(n);
}

// Takes the getter as a member pointer, so one function serves the different figures. With no
// comparison the result is nullopt rather than 0, which keeps "nothing to compare with" apart from
// an earlier figure that really was 0.
std::optional<qint64> previousOf(const std::optional<ComparePoint> &compare,
                                 qint64 (ComparePoint::*figure)() const) {
  if (!compare) return std::nullopt;
  return ((*compare).*figure)();
}

}  // namespace

QString reportSectionKey(const QString &sectionId) {
  return QStringLiteral("reports-section-") + sectionId;
}

// The object name is built from the id and not from the translated title, so looking the label up
// by name works in whatever language the page is in.
SectionLabel *reportSectionLabel(const Translations &translations, const QString &sectionId) {
  auto *label = new SectionLabel(sectionTitle(translations, sectionId));
  label->setObjectName(reportSectionKey(sectionId));
  return label;
}

QList<QWidget *> reportOverviewSection(const Translations &t, const ReportSummary &summary) {
  // A daily chart needs more than one day. Two unset dates compare equal as well, so a report
  // without dates has no chart either.
  QWidget *chart = summary.from() != summary.to() ? new DailyRevenueChart(t, summary) : nullptr;
  return {sectionLabel(t, QStringLiteral("overview")),
          new ReportSectionBody(reportOverviewBlocks(t, summary, chart))};
}

// The order of the blocks on the page is the order they are appended in. `chart` may be null and
// is then left out; otherwise it comes after payments and adjustments and before the branches.
QList<QWidget *> reportOverviewBlocks(const Translations &t, const ReportSummary &summary,
                                      QWidget *chart) {
  const DailyReport &r = summary.report();
  const QString currency = r.currency();
  const auto money = [&](qint64 amount) { return reportMoney(t, amount, currency); };
  QList<QWidget *> blocks{new PaymentsSection(t, r)};
  const Adjustments &a = r.adjustments();
  // One positive figure is enough for the block; with none above zero it is left out instead of
  // showing a block of zeros.
  if (a.discounts() > 0 || a.comps() > 0 || a.writeoffs() > 0 || a.serviceCharges() > 0 ||
      a.tips() > 0)
    blocks << new AdjustmentsSection(t, r);
  if (chart) blocks << chart;
  // A single branch would just repeat the whole at 100 percent. The sum needs its own pass, as the
  // first row already shows a share of it: revenues of 300 and 100 give 75 and 25. Shares are
  // rounded one by one, so three equal branches show 33 each and not 100 together.
  if (r.byBranch().size() > 1) {
    qint64 sum = 0;
    for (const BranchStat &branch : r.byBranch()) sum += branch.revenue();
    QList<QWidget *> rows;
    for (const BranchStat &branch : r.byBranch())
      rows << new ReportShareRow(
          t, branch.name(),
          t.text(TextKey(u"reports.area_bills"), {{"n", QString::number(branch.bills())}}),
          money(branch.revenue()), reportShare(branch.revenue(), sum));
    blocks << new ReportCard(t.text(TextKey(u"reports.branches")), rows);
  }
  const std::optional<ComparePoint> &compare = r.compare();
  // A compared figure goes in twice: as the text to show, and as the raw number beside the earlier
  // one, since the formatted text cannot be compared.
  blocks << new ReportKpiRow(
      t, {{t.text(TextKey(u"reports.bills")), count(r.closedBills()), std::nullopt,
           ReportChange{r.closedBills(), previousOf(compare, &ComparePoint::closedBills)}},
          {t.text(TextKey(u"reports.average_bill")), money(r.averageBill()), std::nullopt,
           ReportChange{r.averageBill(), previousOf(compare, &ComparePoint::averageBill)}}});
  // Without guests the row is left out. The amount per guest is given no earlier figure, unlike
  // the guest count beside it.
  if (r.guests() > 0)
    blocks << new ReportKpiRow(
        t,
        {{t.text(TextKey(u"reports.guests")), count(r.guests()), std::nullopt,
          ReportChange{r.guests(), previousOf(compare, &ComparePoint::guests)}},
         {t.text(TextKey(u"reports.per_guest")), money(r.perGuest()), std::nullopt, std::nullopt}});
  // An average below one minute is shown as a dash, not as 0 minutes.
  const QString tableTime =
      r.avgTableMinutes() < 1
          ? QStringLiteral("—")
          : t.text(TextKey(u"reports.minutes"), {{"n", QString::number(r.avgTableMinutes())}});
  blocks << new ReportKpiRow(
      t, {{t.text(TextKey(u"reports.open")), count(r.openBills()), money(r.openBillsTotal()),
           std::nullopt},
          {t.text(TextKey(u"reports.table_time")), tableTime, std::nullopt, std::nullopt}});
  return blocks;
}

ReportProductsSection::ReportProductsSection(const Translations &translations,
                                             const DailyReport &report, ReportProductsState &state,
                                             QWidget *parent)
    : QWidget(parent), m_translations(translations), m_report(report), m_state(state) {
  // A keystroke resizes the list: what lies above it is not painted again.
  setAttribute(Qt::WA_StaticContents);
  const Translations &t = translations;
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(sectionLabel(t, QStringLiteral("products")));
  // The category card has a holder of its own, so setReport can empty and refill it without
  // touching the search field below.
  m_categories = new QWidget;
  new QVBoxLayout(m_categories);
  m_categories->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_categories);
  // The search stays through every new report, so what is typed, the caret and focus do too.
  m_search = new SearchField(t.text(TextKey(u"reports.search_products")));
  // The stored text is put back before the signal is connected. The other way round, a change
  // signal from here could reach rebuildList while the list area and the button do not exist yet.
  m_search->setText(m_state.searchText);
  m_searchBox = new QWidget;
  auto *boxLayout = new QVBoxLayout(m_searchBox);
  boxLayout->setContentsMargins(report_metrics::sectionInset, kSearchInsetY,
                                report_metrics::sectionInset, kSearchInsetY);
  boxLayout->addWidget(m_search);
  layout->addWidget(m_searchBox);
  connect(m_search, &SearchField::changed, this, [this](const QString &text) {
    // rebuildList filters by the stored text and not by the field, so the text has to be stored
    // first.
    m_state.searchText = text;
    rebuildList();
    // The narrowed list shows in the key's own frame, not over a few half laid out ones.
    layOutNow();
  });
  m_listArea = new QWidget;
  m_listArea->setAttribute(Qt::WA_StaticContents);
  new QVBoxLayout(m_listArea);
  m_listArea->layout()->setContentsMargins(0, 0, 0, 0);
  m_listArea->layout()->setSpacing(kShowAllGap);
  layout->addWidget(m_listArea);
  m_showAll = new GlassButton(QString(), GlassButtonVariant::ghost);
  connect(m_showAll, &GlassButton::tapped, this, [this] {
    // The choice is kept in the state and not in the button, so it outlasts setReport, which
    // leaves the state alone.
    m_state.showAllProducts = !m_state.showAllProducts;
    rebuildList();
  });
  static_cast<QVBoxLayout *>(m_listArea->layout())->addWidget(m_showAll, 0, Qt::AlignHCenter);
  // Comes last because it fills the holders made above: it shows or hides the search box and,
  // through rebuildList, uses the list area and the button.
  setReport(report);
}

// Null while the report has no products. isHidden asks whether the box itself was hidden, so the
// answer is also right before the window is shown, when isVisible would still be false.
SearchField *ReportProductsSection::search() const {
  return m_searchBox->isHidden() ? nullptr : m_search;
}

GlassButton *ReportProductsSection::showAllButton() const {
  return m_showAll->isHidden() ? nullptr : m_showAll;
}

// The report is stored before anything else, as rebuildList works from the stored one. The
// category card is made anew, while the search field stays and its text goes on to filter the new
// products.
void ReportProductsSection::setReport(const DailyReport &report) {
  const Translations &t = m_translations;
  m_report = report;
  QLayout *categories = m_categories->layout();
  // takeAt hands over the layout item, and deleting an item does not delete the widget in it, so
  // both are deleted here.
  while (QLayoutItem *item = categories->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  m_categories->setVisible(!report.byCategory().isEmpty());
  if (!report.byCategory().isEmpty()) {
    qint64 sum = 0;
    for (const CategoryStat &category : report.byCategory()) sum += category.revenue();
    QList<QWidget *> rows;
    for (const CategoryStat &category : report.byCategory())
      rows << new ReportShareRow(t, category.name(),
                                 count(category.quantity()) + QStringLiteral(" ×"),
                                 reportMoney(t, category.revenue(), report.currency()),
                                 reportShare(category.revenue(), sum));
    categories->addWidget(
        new ReportSectionBody({new ReportCard(t.text(TextKey(u"reports.categories")), rows)}));
  }
  m_searchBox->setVisible(!report.products().isEmpty());
  rebuildList();
}

// Works out the rows from the stored report and state, then changes as few widgets as it can. Call
// it after either of them changes.
void ReportProductsSection::rebuildList() {
  const Translations &t = m_translations;
  auto *area = static_cast<QVBoxLayout *>(m_listArea->layout());
  const QList<TopProduct> filtered = filterReportProducts(m_report.products(), m_state.searchText);
  // A search lifts the limit, so matches beyond the tenth are not hidden. With 25 products the
  // closed list shows 10, the open one 25, and a search with 14 matches shows all 14.
  const bool topOnly = !m_state.showAllProducts && m_state.searchText.isEmpty();
  const QList<TopProduct> shown = topOnly ? filtered.mid(0, kTopProducts) : filtered;
  QList<ReportRankedRow> rows;
  rows.reserve(shown.size());
  for (const TopProduct &product : shown)
    rows.append({product.name(), product.category(),
                 count(product.quantity()) + QStringLiteral(" ×"),
                 reportMoney(t, product.revenue(), m_report.currency())});
  m_shownRows = rows.size();
  // Looks at the products of the report and not at the filtered ones, to tell a report without
  // sales from a search that finds nothing.
  const QString empty = m_report.products().isEmpty() ? t.text(TextKey(u"reports.no_sales"))
                                                      : t.text(TextKey(u"reports.no_match"));
  // The text for an empty list is given when the list is made, so a new list is needed only when
  // that text changes. Otherwise the present widget just gets the new rows, which is the usual
  // case while typing.
  if (m_list && m_listEmptyText == empty) {
    m_list->setRows(rows);
  } else {
    auto *list = new ReportRankedList(rows, empty);
    if (m_list) {
      // replaceWidget returns the old layout item, now owned by the caller, and leaves the old
      // list alive, so each needs its own delete.
      delete area->replaceWidget(m_list, list);
      delete m_list;
    } else {
      // Index 0 puts the first list above the button, which the constructor has already added to
      // this layout.
      area->insertWidget(0, list);
    }
    m_list = list;
    m_listEmptyText = empty;
  }
  // The button is only relabelled: it is often what was just pressed.
  const bool offered = m_state.searchText.isEmpty() && filtered.size() > kTopProducts;
  // With no search the filtered list is the full one, so the number on the button counts all
  // products. The button stays while the list is open, as it is then the way back to the short
  // one.
  if (offered)
    m_showAll->setLabel(
        m_state.showAllProducts
            ? t.text(TextKey(u"reports.show_less"))
            : t.text(TextKey(u"reports.show_all"), {{"n", QString::number(filtered.size())}}));
  m_showAll->setVisible(offered);
}

QList<QWidget *> reportStaffSection(const Translations &t, const DailyReport &r) {
  return QList<QWidget *>{sectionLabel(t, QStringLiteral("staff"))} + reportStaffBlocks(t, r);
}

QList<QWidget *> reportStaffBlocks(const Translations &t, const DailyReport &r) {
  const auto money = [&](qint64 amount) { return reportMoney(t, amount, r.currency()); };
  QList<ReportRankedRow> waiters;
  for (const WaiterStat &waiter : r.waiters())
    waiters.append(
        {waiter.name(), std::nullopt,
         t.text(TextKey(u"reports.waiter_items"), {{"n", QString::number(waiter.items())}}),
         money(waiter.revenue())});
  QList<QWidget *> slivers{new ReportRankedList(waiters, t.text(TextKey(u"reports.no_sales")))};
  if (!r.adjustments().byStaff().isEmpty()) {
    QList<QWidget *> rows;
    for (const StaffAdjustStat &person : r.adjustments().byStaff()) {
      QStringList parts;
      // Adds a label and amount only when the amount is above zero, so a person with just
      // discounts and tips gets two parts joined by a dot. `parts` starts empty for each person.
      const auto add = [&](const QString &label, qint64 amount) {
        if (amount > 0) parts << label + u' ' + money(amount);
      };
      add(t.text(TextKey(u"reports.discounts")), person.discounts());
      add(t.text(TextKey(u"reports.comps")), person.comps());
      add(t.text(TextKey(u"reports.writeoffs")), person.writeoffs());
      add(t.text(TextKey(u"reports.tips")), person.tips());
      rows << new ReportValueRow(person.name(), parts.join(QStringLiteral(" · ")));
    }
    slivers << new ReportSectionBody(
        {new ReportCard(t.text(TextKey(u"reports.adjustments")), rows)},
        report_metrics::sectionGap);
  }
  return slivers;
}

QList<QWidget *> reportHoursSection(const Translations &t, const ReportSummary &summary) {
  return {sectionLabel(t, QStringLiteral("hours")),
          new ReportSectionBody(
              reportHoursBlocks(t, summary.report(), new ReportBusyHoursCard(t, summary)))};
}

// The busy hours widget comes from the caller, who can thus keep it and bring it new figures while
// the blocks around it are made again.
QList<QWidget *> reportHoursBlocks(const Translations &t, const DailyReport &r,
                                   QWidget *busyHours) {
  QList<QWidget *> blocks{busyHours};
  const bool namedArea = std::any_of(r.byArea().begin(), r.byArea().end(),
                                     [](const AreaStat &area) { return !area.area().isEmpty(); });
  // A lone area without a name says nothing about how sales are split, so it gets no card. A lone
  // area with a name does, at its full share, and among several the nameless one appears under the
  // default name.
  if (r.byArea().size() > 1 || namedArea) {
    qint64 sum = 0;
    for (const AreaStat &area : r.byArea()) sum += area.revenue();
    QList<QWidget *> rows;
    for (const AreaStat &area : r.byArea())
      rows << new ReportShareRow(
          t, area.area().isEmpty() ? t.text(TextKey(u"floor.default_area")) : area.area(),
          t.text(TextKey(u"reports.area_bills"), {{"n", QString::number(area.bills())}}),
          reportMoney(t, area.revenue(), r.currency()), reportShare(area.revenue(), sum));
    blocks << new ReportCard(t.text(TextKey(u"reports.areas")), rows);
  }
  if (!r.prep().isEmpty()) {
    QList<QWidget *> rows;
    for (const PrepStat &station : r.prep()) {
      // The key is put together from the report's own data: a station "bar" looks for
      // reports.station_bar. A station with no such text is shown by its raw name.
      const TextKey key = TextKey::composed(QStringLiteral("reports.station_") + station.station());
      rows << new ReportValueRow(
          t.has(key) ? t.text(key) : station.station(),
          t.text(TextKey(u"reports.prep_value"), {{"n", QString::number(station.avgMinutes())},
                                                  {"items", QString::number(station.items())}}));
    }
    blocks << new ReportCard(t.text(TextKey(u"reports.prep")), rows);
  }
  return blocks;
}

ReportBusyHoursCard::ReportBusyHoursCard(const Translations &translations,
                                         const ReportSummary &summary, QWidget *parent)
    : ReportBusyHoursCard(translations, summary, new QWidget, parent) {}

// The holder is made before the card because the base class takes it as its content, and the body
// then puts a layout on it. What setSummary swaps later sits in that layout, so the card itself
// stays as built.
ReportBusyHoursCard::ReportBusyHoursCard(const Translations &translations,
                                         const ReportSummary &summary, QWidget *holder,
                                         QWidget *parent)
    : ReportCard(translations.text(TextKey(u"reports.busy_hours")), {holder}, parent),
      m_translations(translations),
      m_holder(new QVBoxLayout(holder)) {
  m_holder->setContentsMargins(0, 0, 0, 0);
  setSummary(summary);
}

// Shows either the heatmap or the line for no sales, removing one before the other is made. Both
// members are tested again on later calls, so they must read as null once their widget is deleted.
void ReportBusyHoursCard::setSummary(const ReportSummary &summary) {
  const DailyReport &r = summary.report();
  if (r.byHour().isEmpty()) {
    delete m_heatmap;
    if (!m_noSales) {
      m_noSales = new KitText(m_translations.text(TextKey(u"reports.no_sales")),
                              KitTextStyle::of(TextRole::bodyMedium).secondary());
      m_holder->addWidget(m_noSales);
    }
    return;
  }
  delete m_noSales;
  // An unset date is passed on as a null QDate.
  const QDate from = summary.from().value_or(QDate());
  const QDate to = summary.to().value_or(QDate());
  // A heatmap already there takes the new data in place; one is made only for the first report
  // with hours, or the first after a report without any.
  if (m_heatmap) {
    m_heatmap->setData(r.byHour(), from, to, r.currency());
  } else {
    m_heatmap = new BusiestHoursHeatmap(m_translations, r.byHour(), from, to, r.currency());
    m_holder->addWidget(m_heatmap);
  }
}

QList<QWidget *> reportCashSection(const Translations &t, const DailyReport &r) {
  return {sectionLabel(t, QStringLiteral("cash")), new ReportSectionBody(reportCashBlocks(t, r))};
}

QList<QWidget *> reportCashBlocks(const Translations &t, const DailyReport &r) {
  const auto money = [&](qint64 amount) { return reportMoney(t, amount, r.currency()); };
  const QList<PaymentMethodItem> methods = paymentMethodItems(t, r, QColor());
  // The shares need the full sum before the first row is made, hence the separate pass.
  qint64 sum = 0;
  for (const PaymentMethodItem &item : methods) sum += item.amount;
  QList<QWidget *> payments;
  for (const PaymentMethodItem &item : methods) {
    if (item.amount <= 0) continue;
    // An item without a valid colour passes none, and its bar then falls back to the accent
    // colour. For the meal voucher row, followSeed outranks whichever colour was given here.
    auto *row = new ReportShareRow(
        t, item.label, std::nullopt, money(item.amount), reportShare(item.amount, sum),
        item.colour.isValid() ? std::optional<QColor>(item.colour) : std::nullopt);
    // The seed is the theme's, known only where the row is shown.
    if (item.method == QLatin1String("meal_voucher")) row->bar()->followSeed();
    payments << row;
  }
  // Keeps the card from being empty when nothing was taken: the text stands in the label and the
  // value is blank.
  if (sum == 0) payments << new ReportValueRow(t.text(TextKey(u"reports.no_sales")), QString());
  if (r.collectedTotal() > 0)
    payments << new ReportValueRow(t.text(TextKey(u"reports.collected")),
                                   money(r.collectedTotal()));
  const QString times = QStringLiteral(" × · ");
  // These two rows are there even at zero. The reasons follow in the small grey style, as a
  // breakdown of the first row, with quantity and amount joined the same way: 3 items read "3 × ·
  // " and then the money.
  QList<QWidget *> cancellations{
      new ReportValueRow(t.text(TextKey(u"reports.cancelled")),
                         count(r.cancelledItems()) + times + money(r.cancelledAmount())),
      new ReportValueRow(t.text(TextKey(u"reports.void_bills_label")), count(r.voidBills()))};
  for (const CancelStat &cancel : r.cancelReasons())
    cancellations << new ReportValueRow(
        cancel.reason().isEmpty() ? t.text(TextKey(u"reports.cancel_no_reason")) : cancel.reason(),
        count(cancel.quantity()) + times + money(cancel.amount()), true);
  return {new ReportCard(t.text(TextKey(u"reports.payments")), payments),
          new ReportCard(t.text(TextKey(u"reports.cancellations")), cancellations)};
}
