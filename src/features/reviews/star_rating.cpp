/*
 * Paints five square star icons in a row, choosing the filled or the outlined icon for each
 * position from the clamped rating.
 */
#include "features/reviews/star_rating.h"

#include "features/reviews/review_colours.h"

#include <QPainter>

#include <algorithm>

StarRating::StarRating(int rating, int size, const QString &accessibleLabel, QWidget *parent)
    : KitWidget(parent), m_rating(rating), m_size(size) {
  setFixedSize(sizeHint());
  setAccessibleName(accessibleLabel);
}

int StarRating::filledStars() const {
  // A rating of 7 fills five stars and -1 fills none, while rating() still returns the raw number.
  return std::clamp(m_rating, 0, 5);
}

void StarRating::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (int i = 0; i < 5; ++i) {
    // Right to left, star 0 takes slot 4, so a rating of 2 fills slots 4 and 3.
    const int slot = rtl ? 4 - i : i;
    const QRectF box(slot * m_size, 0, m_size, m_size);
    const bool filled = i < filledStars();
    // Star.
    kit().icons().paint(
        p, box, filled ? QStringLiteral("star_rounded") : QStringLiteral("star_outline_rounded"),
        m_size, filled ? QColor::fromRgba(review_colours::rating) : glass().textMuted);
  }
}
