#pragma once

#include "design/kit_accessible.h"
#include "design/kit_widget.h"
#include "features/reports/heatmap_painter.h"

#include <functional>
#include <optional>

class KitText;
class Translations;

// The grid of the heat map with its pointer and key handling: a press or a drag selects the
// slot under the pointer (the label column and the space below the rows do nothing); the arrow
// keys move the selection across hours and days, Home and End to the row's ends; each slot is a
// node of its own for readers.
class HeatmapGrid : public KitWidget {
  Q_OBJECT
 public:
  HeatmapGrid(HeatmapPainter::Model model, QStringList rowLabels, QWidget *parent = nullptr);

  // New figures in place, keeping focus; a selection the new grid does not hold goes.
  void setModel(HeatmapPainter::Model model, QStringList rowLabels);
  // What a reader hears for a slot, named when a reader asks.
  using Names = std::function<QString(const HeatmapSlot &)>;
  void setSlotNames(Names names) { m_names = std::move(names); }
  const std::optional<HeatmapSlot> &selectedCell() const { return m_selected; }
  void setSelectedCell(std::optional<HeatmapSlot> slot);
  // Where key moves start when nothing is selected.
  void setKeyStart(std::optional<HeatmapSlot> slot) { m_keyStart = slot; }
  HeatmapPainter painter() const;

  KitAccessibleTraits accessibleTraits() const override;
  int accessibleItemCount() const override;
  KitAccessibleItem accessibleItem(int index) const override;

 signals:
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  void selectAt(const QPointF &position);
  // The slot's index among the nodes, row by row; -1 when the grid has no such slot.
  int indexOf(const HeatmapSlot &slot) const;

  HeatmapPainter::Model m_model;
  QStringList m_rowLabels;
  Names m_names;
  std::optional<HeatmapSlot> m_selected;
  std::optional<HeatmapSlot> m_keyStart;
  bool m_focusShown = false;
};

// The tint under a cell's ramp: the divider as it shows on the card, so that every step of the
// ramp is an opaque colour and reads the same on glass and on a solid card.
QColor heatmapBaseColour(const GlassPalette &palette);

// The hour labels under the grid, one every step columns from the start side.
class HeatmapHourLabels : public KitWidget {
  Q_OBJECT
 public:
  HeatmapHourLabels(QList<int> columns, QStringList labels, QWidget *parent = nullptr);
  void setColumns(QList<int> columns, QStringList labels);
  // Where label l starts, from the start side.
  double labelStart(qsizetype column) const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QList<int> m_columns;
  QStringList m_labels;
};

// The busy-hours card's content: the busiest hour (or the pointed cell's figures), a hint,
// the grid and its hour labels.
class BusiestHoursHeatmap : public QWidget {
  Q_OBJECT
 public:
  BusiestHoursHeatmap(const Translations &translations, const QList<HourStat> &rows,
                      const QDate &from, const QDate &to, const QString &currency,
                      QWidget *parent = nullptr);

  // New figures; a new range clears the selection.
  void setData(const QList<HourStat> &rows, const QDate &from, const QDate &to,
               const QString &currency);

  const HeatmapModel &model() const { return *m_model; }
  HeatmapGrid *grid() const { return m_grid; }
  QString shownText() const;
  QString busiestText() const;

 private:
  void rebuild(std::optional<HeatmapSlot> keep);
  QString timeOf(const HeatmapSlot &slot) const;
  // A slot's figures as the text line and readers give them.
  QString cellText(const HeatmapSlot &slot) const;
  void updateText();

  const Translations &m_translations;
  QList<HourStat> m_rows;
  QDate m_from;
  QDate m_to;
  QString m_currency;
  HeatmapPainter::Model m_model;
  KitText *m_text;
  QWidget *m_gridArea = nullptr;
  HeatmapGrid *m_grid = nullptr;
  HeatmapHourLabels *m_hours = nullptr;
};

// The weekday label of w (1 = Monday) and the hour label of h in the language.
QString heatmapWeekdayLabel(const QString &localeTag, int weekday);
QString heatmapHourLabel(const QString &localeTag, int hour);
