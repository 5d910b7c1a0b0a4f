#include "features/reports/report_range_sheet.h"

#include "core/i18n/translations.h"
#include "design/adaptive_sheet.h"
#include "design/glass_button.h"
#include "design/kit_text.h"
#include "design/modal_surface.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

constexpr int kRangeSheetGap = 12;

QDateEdit *dayField(QDate day, QDate first, QDate last, const QString &language) {
  auto *field = new QDateEdit(day);
  field->setCalendarPopup(true);
  field->setMinimumDate(first);
  field->setMaximumDate(last);
  field->setLocale(QLocale(language));
  field->setDisplayFormat(QLocale(language).dateFormat(QLocale::ShortFormat));
  return field;
}

}  // namespace

QCoro::Task<std::optional<ReportDayRange>> pickReportRange(QWidget *context,
                                                           const Translations &translations,
                                                           ReportDayRange initial, QDate first,
                                                           QDate last) {
  const QString language = translations.locale();
  // Built outside the await: GCC 12 destroys temporaries of a co_await twice.
  QCoro::Task<std::optional<QVariant>> sheet = showAdaptiveSheet(
      context, translations.text(TextKey(u"reports.custom")),
      [&translations, initial, first, last, language](ModalSurface &surface) -> QWidget * {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setSpacing(kRangeSheetGap);
        column->addWidget(new KitText(translations.text(TextKey(u"reports.custom_pick")),
                                      KitTextStyle::of(TextRole::bodyMedium).secondary().lines(3)));
        auto *form = new QFormLayout;
        QDateEdit *from = dayField(initial.start, first, last, language);
        QDateEdit *to = dayField(initial.end, first, last, language);
        from->setObjectName(QStringLiteral("range-from"));
        to->setObjectName(QStringLiteral("range-to"));
        form->addRow(translations.text(TextKey(u"reports.range_from")), from);
        form->addRow(translations.text(TextKey(u"reports.range_to")), to);
        column->addLayout(form);
        // The end never lies before the start.
        QObject::connect(from, &QDateEdit::dateChanged, to,
                         [to](QDate day) { to->setMinimumDate(day); });
        to->setMinimumDate(from->date());
        auto *save = new GlassButton(translations.text(TextKey(u"common.save")));
        save->setObjectName(QStringLiteral("range-save"));
        save->setExpand(true);
        QObject::connect(save, &GlassButton::tapped, &surface, [&surface, from, to] {
          surface.close(QVariant::fromValue(QList<QDate>{from->date(), to->date()}));
        });
        column->addWidget(save);
        return content;
      });
  const std::optional<QVariant> chosen = co_await std::move(sheet);
  if (!chosen) co_return std::nullopt;
  const QList<QDate> days = chosen->value<QList<QDate>>();
  if (days.size() != 2) co_return std::nullopt;
  co_return ReportDayRange{days[0], days[1]};
}
