/*
 * Lets the user pick a range of days on one calendar and emits saved with it. A click goes to
 * pick, which stores the ends in the order tapped; chosen sorts them, and showChoice sets the
 * marks and the save button from that. Code that changes m_first or m_last must call showChoice
 * afterwards, or the calendar keeps showing the old range.
 */
#include "features/common/date_range_picker.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/themed_label.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

// Counts on from the first of the month, because 29 February is missing three years earlier:
// 2024-02-29 gives 2021-02-01 plus 28 days, which is 2021-03-01.
QDate DateRangePicker::threeYearsBefore(QDate today) {
  const QDate shifted(today.year() - 3, today.month(), 1);
  return shifted.addDays(today.day() - 1);
}

DateRangePicker::DateRangePicker(QDate first, QDate last, std::optional<DayRange> initial,
                                 const QString &help, const Translations &translations,
                                 QWidget *parent)
    : KitWidget(parent), m_calendar(new QCalendarWidget), m_save(new GlassButton) {
  setObjectName(QStringLiteral("dateRangePicker"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto *helpText = new ThemedLabel(help, TextRole::bodyMedium, &GlassPalette::textSecondary);
  helpText->setWordWrap(true);
  column->addWidget(helpText);
  m_calendar->setMinimumDate(first);
  m_calendar->setMaximumDate(last);
  // Without an initial range the last allowed day is selected in the calendar but not chosen, so
  // save stays off until a tap.
  m_calendar->setSelectedDate(initial ? initial->first : last);
  m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  m_calendar->setGridVisible(false);
  m_calendar->setLocale(QLocale(translations.locale()));
  // Qt paints the weekend in pure red, which reads poorly on the sheet; every day takes the
  // theme's text colour.
  for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
    m_calendar->setWeekdayTextFormat(day, QTextCharFormat());
  column->addWidget(m_calendar);
  m_save->setLabel(translations.text(TextKey(u"common.save")));
  m_save->setExpand(true);
  column->addWidget(m_save);
  if (initial) {
    m_first = initial->first;
    m_last = initial->second;
  }
  connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) { pick(day); });
  connect(m_save, &Pressable::tapped, this, [this] {
    if (const auto days = chosen()) emit saved(*days);
  });
  showChoice();
}

void DateRangePicker::pick(QDate day) {
  // A tap starts a new range when none is begun or the last one is complete, so a third tap drops
  // both earlier days.
  if (!m_first || m_last) {
    m_first = day;
    m_last.reset();
  } else {
    m_last = day;
  }
  showChoice();
}

std::optional<DayRange> DateRangePicker::chosen() const {
  if (!m_first) return std::nullopt;
  // A single tap counts as a range of one day. Tapping the 9th and then the 5th gives the 5th to
  // the 9th.
  const QDate last = m_last.value_or(*m_first);
  return std::pair(std::min(*m_first, last), std::max(*m_first, last));
}

void DateRangePicker::showChoice() {
  // A null date clears the formats of all days, so no mark of the earlier range remains.
  m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
  m_save->setTapEnabled(chosen().has_value());
  const auto days = chosen();
  if (!days) return;
  QTextCharFormat marked;
  QColor accent = glass().accent;
  marked.setBackground(accent);
  marked.setForeground(glass().onAccent);
  for (QDate day = days->first; day <= days->second; day = day.addDays(1))
    m_calendar->setDateTextFormat(day, marked);
}
