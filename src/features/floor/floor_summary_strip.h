#pragma once

#include "design/kit_widget.h"
#include "design/window_class.h"
#include "models/daily_report.h"

#include <optional>

class QGridLayout;
class StatTile;
class Translations;

// Today's four figures at the top of the floor: revenue, open bills, closed bills and the
// average bill; one row, or two rows of two in a compact window.
class FloorSummaryStrip : public KitWidget {
  Q_OBJECT
 public:
  FloorSummaryStrip(const Translations &translations, QWidget *parent = nullptr);

  void setReport(const DailyReport &report);
  QList<StatTile *> tiles() const { return m_tiles; }
  // Rows the tiles take in the present window class.
  int rows() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  void arrange();
  void fill();

  const Translations &m_translations;
  std::optional<DailyReport> m_report;
  QGridLayout *m_grid;
  QList<StatTile *> m_tiles;
  std::optional<WindowClass> m_arranged;
};
