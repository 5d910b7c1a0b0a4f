#pragma once

#include "core/i18n/translations.h"
#include "table_service_fixture.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class DailyRevenueChart;
class BusiestHoursHeatmap;
class KitContext;
class ReportsScreen;

namespace features_testing {

// The Reports tab of the demo owner over the terrace, which holds only the bills a case closes
// there, for the last seven days.
class ReportChartsFixture : public TableServiceFixture {
 protected:
  void SetUp() override;

  // A bill of the terrace closed at `closedAt` (local time) for `amount`, paid in cash.
  void addTerraceBill(const QDateTime &closedAt, qint64 amount);
  // The day `daysAgo` before today at `hour`:00, local time.
  static QDateTime daysAgoAt(int daysAgo, int hour);
  // Opens the screen and waits until its first figures are shown: by default a chart of the
  // seven days.
  ReportsScreen *open(std::function<bool()> ready = {});
  DailyRevenueChart *chart() const;
  BusiestHoursHeatmap *heatmap() const;
  QString text(const char16_t *key, const TextArgs &args = {});
  // Scrolls the page until all of `widget` shows in the window; true once it does.
  bool inView(QWidget *widget);
  QString locale() { return scope.read<Translations>().locale(); }

  QWidget window;
  KitContext *context = nullptr;
  ReportsScreen *screen = nullptr;
};

}  // namespace features_testing
