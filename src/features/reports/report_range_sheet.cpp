/*
 * Shows a date range picker in a modal sheet and waits for the two days chosen. The picker's saved
 * signal closes the surface with both dates in a list inside a QVariant, and the coroutine unpacks
 * that list into a range. Closing the sheet without saving gives no range.
 */
#include "features/reports/report_range_sheet.h"

#include "core/i18n/translations.h"
#include "design/adaptive_sheet.h"
#include "design/modal_surface.h"
#include "features/common/date_range_picker.h"

#include <QPointer>

QCoro::Task<std::optional<ReportDayRange>> pickReportRange(QWidget *context,
                                                           const Translations &translations,
                                                           ReportDayRange initial, QDate first,
                                                           QDate last) {
  // Built outside the await: GCC 12 destroys temporaries of a co_await twice.
  QCoro::Task<std::optional<QVariant>> sheet = showAdaptiveSheet(
      context, translations.text(TextKey(u"reports.custom")),
      [&translations, initial, first, last](ModalSurface &surface) -> QWidget * {
        auto *picker =
            new DateRangePicker(first, last, DayRange(initial.start, initial.end),
                                translations.text(TextKey(u"reports.custom_pick")), translations);
        // The connection lives as long as the picker, not the surface, so the handler holds a
        // guarded pointer and does nothing once the surface is gone.
        QPointer<ModalSurface> shown(&surface);
        QObject::connect(picker, &DateRangePicker::saved, picker, [shown](DayRange days) {
          if (shown) shown->close(QVariant::fromValue(QList<QDate>{days.first, days.second}));
        });
        return picker;
      });
  const std::optional<QVariant> chosen = co_await std::move(sheet);
  if (!chosen) co_return std::nullopt;
  const QList<QDate> days = chosen->value<QList<QDate>>();
  // A QVariant that holds no such list converts to an empty one, so this check also guards the two
  // indexes below.
  if (days.size() != 2) co_return std::nullopt;
  co_return ReportDayRange{days[0], days[1]};
}
