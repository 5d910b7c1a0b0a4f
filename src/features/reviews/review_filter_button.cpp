/*
 * Draws a filter as a glass pill and sizes it from the same constants that place its parts.
 * paintContent() lays everything out from left to right along x and then mirrors each box for
 * right-to-left layouts. A change to an inset, icon or gap therefore has to be carried through
 * both size methods and the painting.
 */
#include "features/reviews/review_filter_button.h"

#include "design/glass_painter.h"
#include "design/tabular_text.h"

#include <QPainter>

namespace {
constexpr int kFilterHeight = 48;
constexpr int kFilterInset = 16;
constexpr int kFilterIcon = 18;
constexpr int kFilterIconGap = 8;
constexpr int kFilterChevron = 20;
constexpr int kFilterChevronGap = 4;
constexpr int kFilterMinText = 48;
constexpr int kFilterValueGap = 4;
}  // namespace

ReviewFilterButton::ReviewFilterButton(const QString &icon, const QString &label,
                                       const QString &value, QWidget *parent)
    : Pressable(parent), m_icon(icon), m_label(label), m_value(value) {
  setPressedScale(0.96);
  setFocusRadius(kFilterHeight / 2.0);
  setSemanticLabel(label + QStringLiteral(", ") + value);
  // The width may shrink below sizeHint() down to minimumSizeHint(), where the texts are
  // shortened; the height is fixed.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont ReviewFilterButton::labelFont() const {
  return theme().font(TextRole::bodyMedium);
}

QFont ReviewFilterButton::valueFont() const {
  return theme().font(TextRole::bodyMedium, 0, 600);
}

QSize ReviewFilterButton::sizeHint() const {
  const int text =
      textWidth(labelFont(), m_label + QStringLiteral(": ")) + textWidth(valueFont(), m_value);
  // The parts around the text add up to 82, so texts measuring 120 together give a width of 202.
  return {
      2 * kFilterInset + kFilterIcon + kFilterIconGap + text + kFilterChevronGap + kFilterChevron,
      kFilterHeight};
}

QSize ReviewFilterButton::minimumSizeHint() const {
  // The same sum with 48 in place of the measured text gives 130, whatever the label and value
  // are.
  return {2 * kFilterInset + kFilterIcon + kFilterIconGap + kFilterMinText + kFilterChevronGap +
              kFilterChevron,
          kFilterHeight};
}

void ReviewFilterButton::paintContent(QPainter &p, const QRectF &area) {
  const GlassPalette &pal = glass();
  GlassStyle style;
  style.radius = area.height() / 2;
  style.blur = tokens::blur::control;
  style.shadow = false;
  // Pill.
  paintGlass(p, area, style, pal, glassQualityOf(this), kit().shadows());
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const auto mirrored = [&](const QRectF &box) {
    if (!rtl) return box;
    // Reflects a box about the middle of the area: with an area from 0 to 200, a box from 16 to 34
    // lands at 166 to 184. The size stays the same, so the icons and texts themselves are not
    // flipped.
    return QRectF(area.left() + area.right() - box.right(), box.top(), box.width(), box.height());
  };
  double x = area.left() + kFilterInset;
  // Icon.
  kit().icons().paint(p, mirrored(QRectF(x, area.top(), kFilterIcon, area.height())), m_icon,
                      kFilterIcon, pal.textSecondary);
  x += kFilterIcon + kFilterIconGap;
  // The text's end is counted back from the right edge, past the inset, the chevron and its gap.
  // The room is kept from going negative in a very narrow area.
  const double textEnd = area.right() - kFilterInset - kFilterChevron - kFilterChevronGap;
  const double room = std::max(0.0, textEnd - x - kFilterValueGap);
  // Label and value share the room; the value keeps at least half of it.
  const QString labelText = m_label + QStringLiteral(":");
  const QFontMetricsF labelMetrics(labelFont()), valueMetrics(valueFont());
  // With a room of 100, a label of 70 and a value of 60, the value gets 50 and the label the other
  // 50. If the value needs only 30, it takes 30 and the label keeps its full 70.
  const double valueWidth =
      std::min(valueMetrics.horizontalAdvance(m_value),
               std::max(room / 2, room - labelMetrics.horizontalAdvance(labelText)));
  const double labelWidth = std::min(labelMetrics.horizontalAdvance(labelText), room - valueWidth);
  p.setFont(labelFont());
  p.setPen(pal.textSecondary);
  const QRectF labelBox = mirrored(QRectF(x, area.top(), labelWidth, area.height()));
  p.drawText(labelBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
             labelMetrics.elidedText(labelText, Qt::ElideRight, labelWidth));
  p.setFont(valueFont());
  p.setPen(pal.text);
  // The value starts right after the width given to the label, so a short label leaves no hole
  // between them.
  const QRectF valueBox =
      mirrored(QRectF(x + labelWidth + kFilterValueGap, area.top(), valueWidth, area.height()));
  p.drawText(valueBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
             valueMetrics.elidedText(m_value, Qt::ElideRight, valueWidth));
  // Chevron.
  kit().icons().paint(
      p, mirrored(QRectF(textEnd + kFilterChevronGap, area.top(), kFilterChevron, area.height())),
      QStringLiteral("expand_more_rounded"), kFilterChevron, pal.textSecondary);
}
