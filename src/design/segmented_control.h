#pragma once

#include "design/kit_animation.h"
#include "design/kit_widget.h"

#include <QList>
#include <QPair>

class Pressable;

// A row of segments on a glass pill with a sliding thumb under the selected one. Segments are
// equal while every label fits; otherwise they share the width by their labels' lengths, so
// none breaks onto a second line that could have stayed on one. A tap reports its segment's
// value, also for the selected one; the owner sets the selection.
class SegmentedControl : public KitWidget {
  Q_OBJECT
 public:
  using Option = QPair<QString, QString>;  // Value and label, in display order.

  explicit SegmentedControl(QList<Option> options, const QString &selected,
                            QWidget *parent = nullptr);

  void setSelected(const QString &value);
  QString selected() const { return m_selected; }
  // The selected option's place among the options; -1 when none is.
  int selectedIndex() const;
  QSize sizeHint() const override;

 signals:
  void changed(const QString &value);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void kitChanged() override;

 private:
  QRectF area() const;
  // The widths of the segments, in option order, for the area's width.
  QList<double> segmentWidths(double total) const;
  // Where a segment lies (or the thumb, between two), at a fractional option index.
  QRectF segmentRect(double index) const;
  void placeCells();

  QList<Option> m_options;
  QList<Pressable *> m_cells;
  QString m_selected;
  KitAnimation m_thumb;  // Where the thumb is, as a fractional option index.
};
