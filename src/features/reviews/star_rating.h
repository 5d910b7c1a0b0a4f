#pragma once

#include "design/kit_widget.h"

// Five stars in a row, the first `rating` filled in the rating colour, the others outlined;
// read by assistive technology as one label.
class StarRating : public KitWidget {
  Q_OBJECT
 public:
  StarRating(int rating, int size, const QString &accessibleLabel, QWidget *parent = nullptr);

  int rating() const { return m_rating; }
  // How many stars are drawn filled.
  int filledStars() const;
  QSize sizeHint() const override { return {5 * m_size, m_size}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int m_rating;
  int m_size;
};
