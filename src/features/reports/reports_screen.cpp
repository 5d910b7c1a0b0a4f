/*
 * Shows the Reports tab: a header of period and scope chips, and a body that holds a spinner, an
 * error or the report sections. A tap on a chip only writes to the filter; the filter's signal
 * then leads to updateHeader, which marks the chips and writes the subtitle. The summary's signal
 * leads to showSummary, which fills the body. Both work on the widgets buildScaffold made last,
 * and a change of language runs it again for a whole new page.
 */
#include "features/reports/reports_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/empty_state.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/layout_now.h"
#include "design/loading_view.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/section_bar.h"
#include "design/toast.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/reports/report_chip_row.h"
#include "features/reports/report_clock.h"
#include "features/reports/report_export_flow.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/report_period_label.h"
#include "features/reports/report_range_sheet.h"
#include "features/reports/report_sections_view.h"
#include "features/reports/report_summary_notifier.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kReportsScopeGap = 8;
constexpr int kReportsExportSpinner = 24;

GlassChip *reportChip(const QString &label, bool selected, const QString &icon = {}) {
  auto *chip = new GlassChip(label);
  chip->setSelected(selected);
  if (!icon.isEmpty()) chip->setIcon(icon);
  return chip;
}

}  // namespace

ReportsScreen::ReportsScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_layout(new QVBoxLayout(this)),
      m_exportFlag(scope.read<RemoteConfigNotifier>().featureFlagNotifier(Feature::reportsExport)) {
  setObjectName(QStringLiteral("reportsScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  // Comes before the connections below, because updateHeader uses the chips without checking that
  // they exist.
  buildScaffold();
  connect(m_exportFlag.get(), &NotifierBase::changed, this, [this] { updateDownload(); });
  // The header follows the filter, the branches, the user and the clock; the body the summary.
  // Both are updated in place: a chip's tap changes the filter, and the chip stays.
  for (NotifierBase *input : std::initializer_list<NotifierBase *>{
           &scope.read<ReportFilterNotifier>(), &scope.read<BranchesNotifier>(),
           &scope.read<CurrentUserNotifier>(), &scope.read<SelectedBranchNotifier>(),
           &scope.read<ReportClock>()})
    connect(input, &NotifierBase::changed, this, [this] { updateHeader(); });
  connect(&scope.read<ReportSummaryNotifier>(), &NotifierBase::changed, this,
          [this] { showSummary(); });
  // Another language builds the page again, on the next turn of the loop.
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] {
    QMetaObject::invokeMethod(
        this, [this] { buildScaffold(); }, Qt::QueuedConnection);
  });
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  // Reacts only while the focus is on this screen or a widget inside it.
  reload->setContext(Qt::WidgetWithChildrenShortcut);
  connect(reload, &QShortcut::activated, this, [this] { refresh(); });
}

ReportsScreen::~ReportsScreen() = default;

QString ReportsScreen::subtitle() const {
  return m_subtitle;
}

// Only marks the summary as out of date. The new figures arrive through its changed signal, which
// runs showSummary.
void ReportsScreen::refresh() {
  m_scope.read<ReportSummaryNotifier>().invalidate();
}

GlassIconButton *ReportsScreen::downloadButton() const {
  // Asks whether the button would show if the screen did, so the answer does not depend on the
  // screen being on display.
  return m_download && m_download->isVisibleTo(this) ? m_download.data() : nullptr;
}

void ReportsScreen::setExporting(bool exporting) {
  // Kept as a member so that a page rebuilt during an export gets the same state: buildScaffold
  // ends in showSummary, which calls updateDownload.
  m_exporting = exporting;
  updateDownload();
}

void ReportsScreen::updateDownload() {
  // The button needs both the feature flag and a summary to export. During an export it stays in
  // view but takes no taps, and the spinner shows with it.
  const bool canDownload =
      m_exportFlag->value() && m_scope.read<ReportSummaryNotifier>().value().valueOrNull();
  if (m_download) {
    m_download->setVisible(canDownload);
    m_download->setTapEnabled(!m_exporting);
  }
  if (m_exportSpinner) m_exportSpinner->setVisible(canDownload && m_exporting);
}

// Makes the chips unselected and the scope row without regard to the user, so updateHeader has to
// run after it.
QWidget *ReportsScreen::buildHeader() {
  const Translations &t = m_scope.read<Translations>();
  const struct {
    ReportPreset preset;
    QString label;
  } presets[] = {{ReportPreset::today, t.text(TextKey(u"reports.today"))},
                 {ReportPreset::yesterday, t.text(TextKey(u"reports.yesterday"))},
                 {ReportPreset::last7, t.text(TextKey(u"reports.last_7_days"))},
                 {ReportPreset::last30, t.text(TextKey(u"reports.last_30_days"))}};
  QList<GlassChip *> periodChips;
  // On a rebuild the list still points at the chips of the previous page, which updateHeader must
  // no longer touch.
  m_presetChips.clear();
  for (const auto &p : presets) {
    GlassChip *chip = reportChip(p.label, false);
    // Copied for the handler below, which outlives the local array that p refers to.
    const ReportPreset preset = p.preset;
    connect(chip, &GlassChip::tapped, this,
            [this, preset] { m_scope.read<ReportFilterNotifier>().setPreset(preset); });
    periodChips << chip;
    m_presetChips.append({preset, chip});
  }
  m_customChip =
      reportChip(t.text(TextKey(u"reports.custom")), false, QStringLiteral("date_range_rounded"));
  m_customChip->setObjectName(QStringLiteral("reports-custom"));
  // The filter does not change on this tap, only once a range has been picked and accepted.
  connect(m_customChip, &GlassChip::tapped, this, [this] { pickCustomRange(); });
  periodChips << m_customChip;
  m_periodRow = new ReportChipRow(t.text(TextKey(u"reports.period")), periodChips);

  auto *header = new QWidget;
  auto *column = new QVBoxLayout(header);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kReportsScopeGap);
  column->addWidget(m_periodRow);
  m_mineChip = reportChip(t.text(TextKey(u"reports.this_branch")), false,
                          QStringLiteral("storefront_rounded"));
  m_allChip = reportChip(t.text(TextKey(u"reports.all_branches")), false,
                         QStringLiteral("store_mall_directory_rounded"));
  connect(m_mineChip, &GlassChip::tapped, this,
          [this] { m_scope.read<ReportFilterNotifier>().setAllBranches(false); });
  connect(m_allChip, &GlassChip::tapped, this,
          [this] { m_scope.read<ReportFilterNotifier>().setAllBranches(true); });
  m_scopeRow = new ReportChipRow(t.text(TextKey(u"reports.scope")), {m_mineChip, m_allChip});
  column->addWidget(m_scopeRow);
  return header;
}

ReportChipRow *ReportsScreen::scopeRow() const {
  // isHidden tells whether the row itself was hidden, as updateHeader does, and not whether the
  // screen around it is on display.
  return m_scopeRow && !m_scopeRow->isHidden() ? m_scopeRow : nullptr;
}

void ReportsScreen::updateHeader() {
  const Translations &t = m_scope.read<Translations>();
  const ReportFilter &filter = m_scope.read<ReportFilterNotifier>().value();
  for (const auto &[preset, chip] : m_presetChips) chip->setSelected(filter.preset() == preset);
  // The custom preset without a range counts as not chosen: the chip stays unselected with its
  // plain label, and the range is not read.
  const bool customShown = filter.preset() == ReportPreset::custom && filter.customRange();
  m_customChip->setLabel(customShown ? reportPeriodLabel(t.locale(), filter.customRange()->start,
                                                         filter.customRange()->end, u"MMMd")
                                     : t.text(TextKey(u"reports.custom")));
  m_customChip->setSelected(customShown);

  const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value();
  // An owner gets the scope row even with a single branch. Anyone else needs at least two: with
  // one branch the row is hidden, with two it shows.
  const bool showScope = (user && user->role() == Role::owner) ||
                         m_scope.read<BranchesNotifier>().branches().size() > 1;
  m_mineChip->setSelected(!filter.allBranches());
  m_allChip->setSelected(filter.allBranches());
  m_scopeRow->setVisible(showScope);

  // Worked out from the filter and the clock rather than the summary, so the subtitle names the
  // requested period even before its figures are there.
  const ReportDayRange range = reportRange(filter, m_scope.read<ReportClock>().now());
  QString scopeText;
  if (filter.allBranches()) {
    scopeText = t.text(TextKey(u"reports.all_branches"));
  } else if (const std::optional<QString> &selected =
                 m_scope.read<SelectedBranchNotifier>().value()) {
    // A selected id that is not in the list leaves the text empty, and the subtitle then shows the
    // period alone.
    for (const Branch &branch : m_scope.read<BranchesNotifier>().branches())
      if (branch.id() == *selected) scopeText = branch.name();
  }
  m_subtitle = reportPeriodLabel(t.locale(), range.start, range.end, u"yMMMd");
  if (!scopeText.isEmpty()) m_subtitle += QStringLiteral(" · ") + scopeText;
  // There is no scaffold yet during the first build, where buildScaffold passes the subtitle on
  // itself. Unchanged text is not set again.
  if (m_scaffold && m_scaffold->subtitle() != m_subtitle) m_scaffold->setSubtitle(m_subtitle);
}

void ReportsScreen::buildScaffold() {
  const Translations &t = m_scope.read<Translations>();
  m_body = new QWidget;
  m_body->setObjectName(QStringLiteral("reportsBody"));
  m_bodyLayout = new QVBoxLayout(m_body);
  m_bodyLayout->setContentsMargins(0, 0, 0, 0);
  m_bodyLayout->setSpacing(0);
  // Both point into the previous page. If they were kept, replaceShown would delete a widget of
  // that page and showSummary would feed its sections while the new body stayed empty.
  m_shown = nullptr;
  m_sections = nullptr;

  // The download action: the button, and a spinner beside it while a file downloads.
  m_exportSpinner = new ProgressSpinner(kReportsExportSpinner);
  m_exportSpinner->setObjectName(QStringLiteral("reports-export-spinner"));
  m_exportSpinner->setAccessibleName(t.text(TextKey(u"reports.exporting")));
  m_download = new GlassIconButton(QStringLiteral("ios_share_rounded"),
                                   t.text(TextKey(u"reports.download")));
  m_download->setObjectName(QStringLiteral("reports-download"));
  connect(m_download, &GlassIconButton::tapped, this, [this] {
    // Read at the moment of the tap, so the export follows the summary then held and not the one
    // the page was built with.
    const ReportSummary *summary = m_scope.read<ReportSummaryNotifier>().value().valueOrNull();
    if (summary && !m_exporting) exportReport(this, *summary);
  });

  PageScaffoldFields fields;
  fields.title = t.text(TextKey(u"reports.heading"));
  fields.actions = {m_exportSpinner, m_download};
  // The order matters: buildHeader makes the chips, updateHeader sets them and works out
  // m_subtitle, and only then can the subtitle be passed on.
  fields.headerBottom = buildHeader();
  updateHeader();
  fields.subtitle = m_subtitle;
  fields.slivers = {m_body};
  // The handler may be called after the screen is gone, so it holds a guarded pointer. It finishes
  // at once and does not wait for the new figures.
  const QPointer<ReportsScreen> self(this);
  fields.onRefresh = [self]() -> QCoro::Task<> {
    if (self) self->refresh();
    co_return;
  };
  m_scaffold = placeScaffold(m_layout, m_scaffold, new PageScaffold(std::move(fields)), m_body);
  // The page and its body paint nothing of their own: a list that grows or shrinks repaints
  // itself and what moves below it, not the whole view.
  m_scaffold->scrollArea()->widget()->setAttribute(Qt::WA_StaticContents);
  m_body->setAttribute(Qt::WA_StaticContents);
  // The new body is empty and no signal need follow, so it is filled from the summary's present
  // state.
  showSummary();
}

StickySectionBar *ReportsScreen::sectionBar() const {
  return m_sections ? m_sections->sectionBar() : nullptr;
}

// The body holds one widget at a time. The old one is deleted at once, so a caller replacing the
// sections must clear m_sections first.
void ReportsScreen::replaceShown(QWidget *next) {
  delete m_shown;
  m_shown = next;
  m_bodyLayout->addWidget(m_shown, 1);
  // Shown now rather than on the layout's later turn, so the pass below lays it out whole.
  if (m_body->isVisible()) m_shown->show();
}

// Tests for a value first, then an error, and takes the rest as waiting. A state that has a value
// therefore goes to the sections, whatever else it reports.
void ReportsScreen::showSummary() {
  if (!m_bodyLayout) return;
  const Translations &t = m_scope.read<Translations>();
  const AsyncValue<ReportSummary> &state = m_scope.read<ReportSummaryNotifier>().value();
  if (const ReportSummary *summary = state.valueOrNull()) {
    if (m_sections) {
      // The view stays and only its figures change, so the search and the scroll position are not
      // lost.
      m_sections->setSummary(*summary);
    } else {
      // The search state belongs to the screen and is passed by reference. The typed text is
      // therefore still there when the sections are made again after an error.
      m_sections = new ReportSectionsView(t, *summary, m_products);
      replaceShown(m_sections);
    }
  } else if (state.hasError()) {
    m_sections = nullptr;
    replaceShown(
        new EmptyState(QStringLiteral("cloud_off_rounded"), errorMessage(*state.error(), t)));
  } else if (!m_shown || m_sections) {
    // Reached only when the body is empty or shows the sections. An error message stays up during
    // the next attempt, and a spinner already turning is not started over.
    m_sections = nullptr;
    replaceShown(centredInBody(new ProgressSpinner));
  }
  // Whether there is a summary to export may just have changed, and the button depends on it.
  updateDownload();
  // The figures show settled in the first frame that has them.
  if (isVisible()) layOutNow();
}

QCoro::Task<> ReportsScreen::pickCustomRange() {
  // The screen can be closed while the sheet is open. Nothing of it may be used after the wait
  // until this pointer has been checked.
  const QPointer<ReportsScreen> shown(this);
  StateScope &scope = m_scope;
  const Translations &t = scope.read<Translations>();
  const QDateTime now = scope.read<ReportClock>().now();
  // The sheet opens on the period now shown, whether it comes from a preset or from an earlier
  // custom range.
  const ReportDayRange initial = reportRange(scope.read<ReportFilterNotifier>().value(), now);
  QCoro::Task<std::optional<ReportDayRange>> picking =
      pickReportRange(this, t, initial, reportEarliestDay(now.date()), now.date());
  const std::optional<ReportDayRange> range = co_await std::move(picking);
  // A sheet closed without a choice leaves the filter as it was.
  if (!shown || !range) co_return;
  // The notifier decides whether the range is allowed. An accepted one needs nothing more here,
  // since the filter's changed signal updates the header.
  const std::optional<ReportRangeError> error =
      scope.read<ReportFilterNotifier>().setCustomRange(*range);
  // The 366 is only message text; the limit itself is applied in setCustomRange, so the two have
  // to be changed together.
  if (error == ReportRangeError::tooLong)
    showToast(this, t.text(TextKey(u"reports.range_too_long"), {{"days", "366"}}), true);
  else if (error == ReportRangeError::future)
    showToast(this, t.text(TextKey(u"reports.range_future")), true);
}
