#pragma once

#include "design/kit_widget.h"

#include <QDate>

#include <optional>
#include <utility>

class GlassButton;
class QCalendarWidget;
class Translations;

using DayRange = std::pair<QDate, QDate>;

// A calendar from `first` to `last`: the first tap picks the first day, the second the last
// (either order), and save confirms.
class DateRangePicker : public KitWidget {
  Q_OBJECT
 public:
  DateRangePicker(QDate first, QDate last, std::optional<DayRange> initial, const QString &help,
                  const Translations &translations, QWidget *parent = nullptr);

  // Year − 3 on the same day; 29 February falls to 1 March.
  static QDate threeYearsBefore(QDate today);

  QCalendarWidget *calendar() const { return m_calendar; }
  GlassButton *saveButton() const { return m_save; }
  std::optional<DayRange> chosen() const;
  void pick(QDate day);

 signals:
  void saved(DayRange days);

 private:
  void showChoice();

  QCalendarWidget *m_calendar;
  GlassButton *m_save;
  std::optional<QDate> m_first;
  std::optional<QDate> m_last;
};
