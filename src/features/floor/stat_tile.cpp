/*
 * Paints a value above its label on a frosted glass panel. The two strings are the widget's own
 * state; changing them later also rebuilds the accessible name and asks for a repaint, and the
 * paint pass measures everything afresh. The size hint adds up the same insets and fonts that
 * painting uses, so the two must change together.
 */
#include "features/floor/stat_tile.h"

#include "design/ambient_background.h"
#include "design/glass_painter.h"
#include "design/reading_start.h"
#include "design/tabular_text.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr double kStatRadius = 18;
constexpr double kStatInsetX = 12;
constexpr double kStatInsetY = 8;
constexpr double kStatBlur = 24;
constexpr double kStatTintOpacity = 0.14;

GlassStyle statStyle() {
  GlassStyle style;
  style.radius = kStatRadius;
  style.padding = QMarginsF(kStatInsetX, kStatInsetY, kStatInsetX, kStatInsetY);
  style.blur = kStatBlur;
  style.frosted = true;
  style.tintOpacity = kStatTintOpacity;
  style.shadow = false;
  return style;
}
}  // namespace

StatTile::StatTile(QString value, QString label, QWidget *parent)
    : KitWidget(parent), m_value(std::move(value)), m_label(std::move(label)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(m_value + QLatin1Char(' ') + m_label);
}

void StatTile::setTexts(QString value, QString label) {
  if (value == m_value && label == m_label) return;
  m_value = std::move(value);
  m_label = std::move(label);
  setAccessibleName(m_value + QLatin1Char(' ') + m_label);
  // A repaint is enough, since the size hint depends on the fonts and not on the texts.
  update();
}

QSize StatTile::sizeHint() const {
  const QFontMetricsF value(theme().font(TextRole::titleMedium, 0, QFont::Bold));
  const QFontMetricsF label(theme().font(TextRole::labelSmall));
  return {120, int(std::ceil(2 * kStatInsetY + value.height() + label.height()))};
}

void StatTile::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF panel(rect());
  // Frosted panel.
  paintGlass(p, panel, statStyle(), glass(), glassQualityOf(this), kit().shadows(),
             backdropBehind(this, panel));
  const QRectF inner = panel.adjusted(kStatInsetX, kStatInsetY, -kStatInsetX, -kStatInsetY);
  // Value and label start at the reading start.
  const Qt::Alignment start = readingAlignment(Qt::AlignLeading | Qt::AlignVCenter, layoutDirection());
  // Value, scaled down to the width with equal-width figures.
  QFont valueFont = theme().font(TextRole::titleMedium, 0, QFont::Bold);
  const double natural = tabularTextWidth(valueFont, m_value);
  // A value too wide shrinks in proportion: 120 px of text in 96 px turns a 20 px font into 16 px.
  // The lower bound of 1 keeps the pixel size valid when the panel has no inner width left.
  if (natural > inner.width() && natural > 0)
    valueFont.setPixelSize(std::max(1, int(valueFont.pixelSize() * inner.width() / natural)));
  // Taken from the unshrunk font, so the label keeps its place however small the value gets.
  const double valueHeight =
      QFontMetricsF(theme().font(TextRole::titleMedium, 0, QFont::Bold)).height();
  p.setFont(valueFont);
  p.setPen(glass().text);
  drawTabularText(p, QRectF(inner.left(), inner.top(), inner.width(), valueHeight),
                  start, m_value);
  // Label.
  const QFont labelFont = theme().font(TextRole::labelSmall);
  // The label keeps its size and is cut with an ellipsis instead of shrinking.
  const QFontMetricsF labelMetrics(labelFont);
  p.setFont(labelFont);
  p.setPen(glass().textSecondary);
  p.drawText(QRectF(inner.left(), inner.top() + valueHeight, inner.width(), labelMetrics.height()),
             start, labelMetrics.elidedText(m_label, Qt::ElideRight, inner.width()));
}
