/*
 * Paints a tinted pill with an icon and a text, as wide as its text needs up to a cap. set()
 * stores both values and asks for a new layout and a repaint. sizeHint() and paintEvent() add up
 * the same insets, icon and gap, so a change to one must be matched in the other.
 */
#include "features/kitchen/minutes_pill.h"

#include "design/app_theme.h"
#include "design/colour_math.h"
#include "design/glass_icons.h"
#include "design/glass_palette.h"
#include "design/kit_context.h"
#include "design/tabular_text.h"
#include "features/kitchen/kitchen_colours.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kInsetX = 10;
constexpr int kInsetY = 4;
constexpr int kMaxWidth = 130;
constexpr int kIcon = 16;
constexpr int kGap = 4;
}  // namespace

MinutesPill::MinutesPill(QWidget *parent) : KitWidget(parent) {
  // The size hint is the upper bound in width: a tight row may squeeze the pill down to
  // minimumSizeHint(), but never stretches it.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void MinutesPill::set(const QString &text, const QColor &colour) {
  m_text = text;
  m_colour = colour;
  updateGeometry();
  update();
}

QFont MinutesPill::textFont() const {
  return theme().style(TextRole::labelLarge).font;
}

QSize MinutesPill::sizeHint() const {
  const QFontMetrics metrics(textFont());
  const int text = int(std::ceil(tabularTextWidth(textFont(), m_text)));
  // A text 50 wide gives 20 + 16 + 4 + 50 = 90. One of 100 would need 140, is capped at 130 and
  // gets elided into the remaining 90.
  const int width = std::min(kMaxWidth, kInsetX * 2 + kIcon + kGap + text);
  return {width, kInsetY * 2 + std::max(kIcon, metrics.height())};
}

QSize MinutesPill::minimumSizeHint() const {
  return {kInsetX * 2 + kIcon, sizeHint().height()};
}

void MinutesPill::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = m_colour;
  fill.setAlphaF(kitchen_colours::pillFill);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  const QRectF area(rect());
  p.drawRoundedRect(area, area.height() / 2, area.height() / 2);
  // Read against the pill's own tint over the card, not the bare glass.
  const QColor content = glass().readable(m_colour, compositeOver(fill, glass().glassBase()));
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Mirrored for right-to-left: in a pill 90 wide the icon starts at 90 - 10 - 16 = 64 instead of
  // 10.
  const double iconX = rtl ? area.right() - kInsetX - kIcon : kInsetX;
  kit().icons().paint(p, QRectF(iconX, (area.height() - kIcon) / 2, kIcon, kIcon),
                      QStringLiteral("timer_rounded"), kIcon, content);
  const QFont font = textFont();
  p.setFont(font);
  p.setPen(content);
  // At the minimum width of 36 this would be 36 - 20 - 16 - 4 = -4, so it is held at 0 and only
  // the icon shows.
  const double textWidth = std::max(0.0, area.width() - kInsetX * 2 - kIcon - kGap);
  const double textX = rtl ? kInsetX : kInsetX + kIcon + kGap;
  const QString shown =
      QFontMetrics(font).elidedText(m_text, Qt::ElideRight, int(std::ceil(textWidth)));
  drawTabularText(p, QRectF(textX, 0, textWidth, area.height()),
                  Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
}
