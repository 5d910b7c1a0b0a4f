#pragma once

#include "design/kit_widget.h"

// One star value of the rating summary: the value, a star, a bar as long as its share of the
// most frequent value, and its count.
class RatingBarRow : public KitWidget {
  Q_OBJECT
 public:
  RatingBarRow(int stars, qint64 count, double fraction, const QString &accessibleLabel,
               QWidget *parent = nullptr);

  int stars() const { return m_stars; }
  qint64 count() const { return m_count; }
  // The filled share of the bar, 0 to 1.
  double fraction() const { return m_fraction; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int m_stars;
  qint64 m_count;
  double m_fraction;
};
