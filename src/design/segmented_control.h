#pragma once

#include "design/kit_animation.h"
#include "design/kit_widget.h"

#include <QList>
#include <QPair>

class Pressable;

// A row of equal segments on a glass pill with a sliding thumb under the selected one. A tap
// reports its segment's value, also for the selected one; the owner sets the selection.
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

 private:
  QRectF area() const;
  // Where a segment (or the thumb, between two) starts, in segments from the left edge.
  double segmentStart(double index) const;

  QList<Option> m_options;
  QList<Pressable *> m_cells;
  QString m_selected;
  KitAnimation m_thumb;  // Left edge of the thumb, in segments.
};
