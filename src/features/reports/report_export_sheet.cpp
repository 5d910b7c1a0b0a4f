/*
 * Builds a column of buttons, one per file kind, and runs it as a modal sheet that answers with a
 * single kind. A tap calls `choose`, which closes the surface with the kind as an int; the waiting
 * coroutine gets it back in a QVariant and looks it up in kReportExports. The numeric values of
 * ReportExport must therefore match their positions in that list.
 */
#include "features/reports/report_export_sheet.h"

#include "core/i18n/translations.h"
#include "design/adaptive_sheet.h"
#include "design/glass_button.h"
#include "design/kit_text.h"
#include "design/modal_surface.h"

#include <QVBoxLayout>

namespace {
constexpr int kExportButtonGap = 8;
}  // namespace

QWidget *reportExportSheetContent(const Translations &translations, const ReportSummary &summary,
                                  std::function<void(ReportExport)> choose) {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kExportButtonGap);
  const bool oneDay = summary.from() == summary.to();
  for (ReportExport kind : kReportExports) {
    auto *button =
        new GlassButton(translations.text(reportExportLabel(kind)), GlassButtonVariant::glass);
    button->setObjectName(QStringLiteral("export-") + reportExportName(kind));
    button->setIcon(reportExportIcon(kind));
    button->setExpand(true);
    // The button keeps its place in the column and only stops taking taps: a report from 3 to 4
    // March disables it, one from 3 to 3 March does not.
    if (kind == ReportExport::endOfDay && !oneDay) button->setTapEnabled(false);
    // `choose` and `kind` are copied, since a tap comes long after this function has returned.
    QObject::connect(button, &GlassButton::tapped, content, [choose, kind] { choose(kind); });
    column->addWidget(button);
  }
  if (!oneDay) {
    auto *note = new KitText(translations.text(TextKey(u"reports.z_one_day")),
                             KitTextStyle::of(TextRole::bodySmall).secondary().lines(3));
    note->setObjectName(QStringLiteral("export-z-note"));
    column->addWidget(note);
  }
  return content;
}

QCoro::Task<std::optional<ReportExport>> showExportSheet(QWidget *context,
                                                         const Translations &translations,
                                                         ReportSummary summary) {
  // Built outside the await: GCC 12 destroys temporaries of a co_await twice.
  const QString title = translations.text(TextKey(u"reports.download"));
  // The summary is copied into the builder, but the translations are only referred to and must
  // outlive the sheet.
  const SheetBuilder builder = [&translations, summary](ModalSurface &surface) {
    return reportExportSheetContent(translations, summary, [&surface](ReportExport kind) {
      surface.close(QVariant::fromValue(int(kind)));
    });
  };
  QCoro::Task<std::optional<QVariant>> sheet = showAdaptiveSheet(context, title, builder);
  const std::optional<QVariant> chosen = co_await std::move(sheet);
  if (!chosen) co_return std::nullopt;
  const int kind = chosen->toInt();
  // A number outside the list counts as a dismissal, which keeps the index below in range.
  if (kind < 0 || kind >= kReportExports.size()) co_return std::nullopt;
  co_return kReportExports[kind];
}
