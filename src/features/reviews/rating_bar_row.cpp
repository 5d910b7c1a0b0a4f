/*
 * Paints one row of a rating chart by hand: digit, star, proportional bar and count. The end
 * columns have fixed widths and the bar takes what is left, so rows of equal width line up under
 * each other without a shared layout. The size hints add up the same constants that paintEvent
 * steps through, so a changed column has to be changed in both.
 */
#include "features/reviews/rating_bar_row.h"

#include "core/i18n/local_digits.h"
#include "design/colour_math.h"
#include "features/reviews/review_colours.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
constexpr int kRowPad = 2;
constexpr int kDigitWidth = 14;
constexpr int kStar = 14;
constexpr int kBarHeight = 8;
constexpr int kCountWidth = 32;
constexpr int kBarMin = 24;
constexpr int kDigitGap = 4;
constexpr int kBarGap = 8;

QFont rowFont(const AppTheme &theme) {
  return theme.font(TextRole::bodySmall, 0, 0);
}
}  // namespace

RatingBarRow::RatingBarRow(int stars, qint64 count, double fraction, const QString &accessibleLabel,
                           QWidget *parent)
    : KitWidget(parent), m_stars(stars), m_count(count), m_fraction(fraction) {
  setAccessibleName(accessibleLabel);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize RatingBarRow::sizeHint() const {
  const int line = std::max(QFontMetrics(rowFont(theme())).height(), kStar);
  // Four times the smallest bar is preferred: 14 + 4 + 14 + 16 + 96 + 32 = 176 px wide. The
  // minimum below keeps one, which makes 104 px.
  return {kDigitWidth + kDigitGap + kStar + 2 * kBarGap + 4 * kBarMin + kCountWidth,
          line + 2 * kRowPad};
}

QSize RatingBarRow::minimumSizeHint() const {
  return {kDigitWidth + kDigitGap + kStar + 2 * kBarGap + kBarMin + kCountWidth,
          sizeHint().height()};
}

void RatingBarRow::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect all = rect().adjusted(0, kRowPad, 0, -kRowPad);
  // Takes left-to-right coordinates and mirrors them within the row for right-to-left layouts, so
  // the column positions below are worked out only once.
  const auto place = [&](int x, int width) {
    return QStyle::visualRect(layoutDirection(), rect(), QRect(x, all.top(), width, all.height()));
  };
  const QFont font = rowFont(theme());
  p.setFont(font);
  // Value.
  p.setPen(glass().text);
  p.drawText(place(0, kDigitWidth), Qt::AlignVCenter | Qt::AlignRight,
             localNumber(m_stars, kit().moneyLocaleTag()));
  // Star.
  int x = kDigitWidth + kDigitGap;
  kit().icons().paint(p, place(x, kStar), QStringLiteral("star_rounded"), kStar,
                      QColor::fromRgba(review_colours::rating));
  x += kStar + kBarGap;
  // Here x is 40, so a row 176 px wide leaves a bar of 96. The floor of 0 keeps a row squeezed
  // below 80 px from getting a negative width.
  const int barWidth = std::max(0, width() - x - kBarGap - kCountWidth);
  const QRect barBox = place(x, barWidth);
  // QRect::center() rounds down to a whole pixel, so the half pixel restores the true middle of an
  // odd height: a box from 2 with height 17 has centre 10, and the track runs from 6.5 to 14.5.
  const QRectF track(barBox.left(), barBox.center().y() - kBarHeight / 2.0 + 0.5, barBox.width(),
                     kBarHeight);
  // Track.
  p.setPen(Qt::NoPen);
  p.setBrush(withAlpha(glass().text, review_colours::barTrack));
  p.drawRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
  // Fill, from the leading edge: exactly its share, cut to the track's rounded ends, so a
  // small count reads small.
  if (m_fraction > 0) {
    QRectF fill = track;
    fill.setWidth(track.width() * std::min(m_fraction, 1.0));
    // setWidth keeps the left edge in place, so a right-to-left fill has to be moved to the
    // track's right end.
    if (layoutDirection() == Qt::RightToLeft) fill.moveRight(track.right());
    QPainterPath shape;
    shape.addRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
    // The clip must end with the fill, or it would also cut away the count drawn next.
    p.save();
    p.setClipPath(shape);
    p.fillRect(fill, QColor::fromRgba(review_colours::rating));
    p.restore();
  }
  // Count.
  p.setPen(glass().textSecondary);
  p.drawText(place(width() - kCountWidth, kCountWidth), Qt::AlignVCenter | Qt::AlignRight,
             localNumber(m_count, kit().moneyLocaleTag()));
}
