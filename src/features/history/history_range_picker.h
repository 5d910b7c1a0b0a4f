#pragma once

#include "design/kit_widget.h"

#include <QDate>

#include <optional>
#include <utility>

class GlassButton;
class QCalendarWidget;
class Translations;

using HistoryDays = std::pair<QDate, QDate>;

// A calendar of the three years up to today: the first tap picks the first day, the second
// the last (either order), and save confirms.
class HistoryRangePicker : public KitWidget {
  Q_OBJECT
 public:
  HistoryRangePicker(QDate today, std::optional<HistoryDays> initial,
                     const Translations &translations, QWidget *parent = nullptr);

  // Year − 3 on the same day; 29 February falls to 1 March.
  static QDate firstSelectable(QDate today);

  QCalendarWidget *calendar() const { return m_calendar; }
  GlassButton *saveButton() const { return m_save; }
  std::optional<HistoryDays> chosen() const;
  void pick(QDate day);

 signals:
  void saved(HistoryDays days);

 private:
  void showChoice();

  QCalendarWidget *m_calendar;
  GlassButton *m_save;
  std::optional<QDate> m_first;
  std::optional<QDate> m_last;
};
