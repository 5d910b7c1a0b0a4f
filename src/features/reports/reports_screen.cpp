#include "features/reports/reports_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/empty_state.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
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
#include "features/reports/report_summary_notifier.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kReportsScopeGap = 8;
constexpr int kReportsEndSpace = 32;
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
  buildScaffold();
  connect(m_exportFlag.get(), &NotifierBase::changed, this, [this] { updateDownload(); });
  // The header follows the filter, the branches, the user and the clock; the body the summary.
  for (NotifierBase *input : std::initializer_list<NotifierBase *>{
           &scope.read<ReportFilterNotifier>(), &scope.read<BranchesNotifier>(),
           &scope.read<CurrentUserNotifier>(), &scope.read<SelectedBranchNotifier>(),
           &scope.read<ReportClock>()})
    connect(input, &NotifierBase::changed, this, [this] { buildScaffold(); });
  connect(&scope.read<ReportSummaryNotifier>(), &NotifierBase::changed, this,
          [this] { rebuildBody(); });
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { buildScaffold(); });
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  reload->setContext(Qt::WidgetWithChildrenShortcut);
  connect(reload, &QShortcut::activated, this, [this] { refresh(); });
}

ReportsScreen::~ReportsScreen() = default;

QString ReportsScreen::subtitle() const {
  return m_subtitle;
}

void ReportsScreen::refresh() {
  m_scope.read<ReportSummaryNotifier>().invalidate();
}

GlassIconButton *ReportsScreen::downloadButton() const {
  return m_download && m_download->isVisibleTo(this) ? m_download.data() : nullptr;
}

void ReportsScreen::setExporting(bool exporting) {
  m_exporting = exporting;
  updateDownload();
}

void ReportsScreen::updateDownload() {
  const bool canDownload =
      m_exportFlag->value() && m_scope.read<ReportSummaryNotifier>().value().valueOrNull();
  if (m_download) {
    m_download->setVisible(canDownload);
    m_download->setTapEnabled(!m_exporting);
  }
  if (m_exportSpinner) m_exportSpinner->setVisible(canDownload && m_exporting);
}

QWidget *ReportsScreen::buildHeader() {
  const Translations &t = m_scope.read<Translations>();
  ReportFilterNotifier &filterNotifier = m_scope.read<ReportFilterNotifier>();
  const ReportFilter &filter = filterNotifier.value();
  const struct {
    ReportPreset preset;
    QString label;
  } presets[] = {{ReportPreset::today, t.text(TextKey(u"reports.today"))},
                 {ReportPreset::yesterday, t.text(TextKey(u"reports.yesterday"))},
                 {ReportPreset::last7, t.text(TextKey(u"reports.last_7_days"))},
                 {ReportPreset::last30, t.text(TextKey(u"reports.last_30_days"))}};
  QList<GlassChip *> periodChips;
  for (const auto &p : presets) {
    GlassChip *chip = reportChip(p.label, filter.preset() == p.preset);
    const ReportPreset preset = p.preset;
    connect(chip, &GlassChip::tapped, this,
            [this, preset] { m_scope.read<ReportFilterNotifier>().setPreset(preset); });
    periodChips << chip;
  }
  const bool customShown = filter.preset() == ReportPreset::custom && filter.customRange();
  GlassChip *custom =
      reportChip(customShown ? reportPeriodLabel(t.locale(), filter.customRange()->start,
                                                 filter.customRange()->end, u"MMMd")
                             : t.text(TextKey(u"reports.custom")),
                 customShown, QStringLiteral("date_range_rounded"));
  custom->setObjectName(QStringLiteral("reports-custom"));
  connect(custom, &GlassChip::tapped, this, [this] { pickCustomRange(); });
  periodChips << custom;
  m_periodRow = new ReportChipRow(t.text(TextKey(u"reports.period")), periodChips);

  auto *header = new QWidget;
  auto *column = new QVBoxLayout(header);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kReportsScopeGap);
  column->addWidget(m_periodRow);
  m_scopeRow = nullptr;
  const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value();
  const bool showScope = (user && user->role() == Role::owner) ||
                         m_scope.read<BranchesNotifier>().branches().size() > 1;
  if (showScope) {
    GlassChip *mine = reportChip(t.text(TextKey(u"reports.this_branch")), !filter.allBranches(),
                                 QStringLiteral("storefront_rounded"));
    GlassChip *all = reportChip(t.text(TextKey(u"reports.all_branches")), filter.allBranches(),
                                QStringLiteral("store_mall_directory_rounded"));
    connect(mine, &GlassChip::tapped, this,
            [this] { m_scope.read<ReportFilterNotifier>().setAllBranches(false); });
    connect(all, &GlassChip::tapped, this,
            [this] { m_scope.read<ReportFilterNotifier>().setAllBranches(true); });
    m_scopeRow = new ReportChipRow(t.text(TextKey(u"reports.scope")), {mine, all});
    column->addWidget(m_scopeRow);
  }
  return header;
}

void ReportsScreen::buildScaffold() {
  const Translations &t = m_scope.read<Translations>();
  const ReportFilter &filter = m_scope.read<ReportFilterNotifier>().value();
  const ReportDayRange range = reportRange(filter, m_scope.read<ReportClock>().now());
  QString scopeText;
  if (filter.allBranches()) {
    scopeText = t.text(TextKey(u"reports.all_branches"));
  } else if (const std::optional<QString> &selected =
                 m_scope.read<SelectedBranchNotifier>().value()) {
    for (const Branch &branch : m_scope.read<BranchesNotifier>().branches())
      if (branch.id() == *selected) scopeText = branch.name();
  }
  m_subtitle = reportPeriodLabel(t.locale(), range.start, range.end, u"yMMMd");
  if (!scopeText.isEmpty()) m_subtitle += QStringLiteral(" · ") + scopeText;

  m_body = new QWidget;
  m_body->setObjectName(QStringLiteral("reportsBody"));
  m_bodyLayout = new QVBoxLayout(m_body);
  m_bodyLayout->setContentsMargins(0, 0, 0, 0);
  m_bodyLayout->setSpacing(0);
  m_shown = nullptr;

  // The download action: the button, and a spinner beside it while a file downloads.
  m_exportSpinner = new ProgressSpinner(kReportsExportSpinner);
  m_exportSpinner->setObjectName(QStringLiteral("reports-export-spinner"));
  m_exportSpinner->setAccessibleName(t.text(TextKey(u"reports.exporting")));
  m_download = new GlassIconButton(QStringLiteral("ios_share_rounded"),
                                   t.text(TextKey(u"reports.download")));
  m_download->setObjectName(QStringLiteral("reports-download"));
  connect(m_download, &GlassIconButton::tapped, this, [this] {
    const ReportSummary *summary = m_scope.read<ReportSummaryNotifier>().value().valueOrNull();
    if (summary && !m_exporting) exportReport(this, *summary);
  });

  PageScaffoldFields fields;
  fields.title = t.text(TextKey(u"reports.heading"));
  fields.subtitle = m_subtitle;
  fields.actions = {m_exportSpinner, m_download};
  fields.headerBottom = buildHeader();
  fields.slivers = {m_body};
  const QPointer<ReportsScreen> self(this);
  fields.onRefresh = [self]() -> QCoro::Task<> {
    if (self) self->refresh();
    co_return;
  };
  m_scaffold = placeScaffold(m_layout, m_scaffold, new PageScaffold(std::move(fields)), m_body);
  rebuildBody();
}

void ReportsScreen::rebuildBody() {
  if (!m_bodyLayout) return;
  delete m_shown;
  m_sectionBar = nullptr;
  m_sectionKeys.clear();
  const Translations &t = m_scope.read<Translations>();
  const AsyncValue<ReportSummary> &state = m_scope.read<ReportSummaryNotifier>().value();
  if (const ReportSummary *summary = state.valueOrNull()) {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<SectionEntry> sections;
    for (const QString &id : kReportSectionIds)
      sections.append(
          {std::nullopt, id, t.text(TextKey::composed(QStringLiteral("reports.section_") + id))});
    m_sectionBar = new StickySectionBar(sections, [this](const QString &id) -> QWidget * {
      return m_sectionKeys.value(id).data();
    });
    column->addWidget(m_sectionBar);
    QList<QWidget *> slivers = reportOverviewSection(t, *summary);
    slivers << new ReportProductsSection(t, summary->report(), m_products);
    slivers << reportStaffSection(t, summary->report());
    slivers << reportHoursSection(t, *summary);
    slivers << reportCashSection(t, summary->report());
    for (QWidget *sliver : slivers) column->addWidget(sliver);
    for (const QString &id : kReportSectionIds)
      m_sectionKeys.insert(id, content->findChild<QWidget *>(reportSectionKey(id)));
    column->addSpacing(kReportsEndSpace);
    m_shown = content;
  } else if (state.hasError()) {
    m_shown = new EmptyState(QStringLiteral("cloud_off_rounded"), errorMessage(*state.error(), t));
  } else {
    m_shown = centredInBody(new ProgressSpinner);
  }
  m_bodyLayout->addWidget(m_shown, 1);
  updateDownload();
}

QCoro::Task<> ReportsScreen::pickCustomRange() {
  const QPointer<ReportsScreen> shown(this);
  StateScope &scope = m_scope;
  const Translations &t = scope.read<Translations>();
  const QDateTime now = scope.read<ReportClock>().now();
  const ReportDayRange initial = reportRange(scope.read<ReportFilterNotifier>().value(), now);
  QCoro::Task<std::optional<ReportDayRange>> picking =
      pickReportRange(this, t, initial, reportEarliestDay(now.date()), now.date());
  const std::optional<ReportDayRange> range = co_await std::move(picking);
  if (!shown || !range) co_return;
  const std::optional<ReportRangeError> error =
      scope.read<ReportFilterNotifier>().setCustomRange(*range);
  if (error == ReportRangeError::tooLong)
    showToast(this, t.text(TextKey(u"reports.range_too_long"), {{"days", "366"}}), true);
  else if (error == ReportRangeError::future)
    showToast(this, t.text(TextKey(u"reports.range_future")), true);
}
