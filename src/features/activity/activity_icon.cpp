/*
 * Paints one icon centred on its fixed box, in the given tone or the palette's muted colour, which
 * is looked up at each paint.
 */
#include "features/activity/activity_icon.h"

#include "design/glass_icons.h"
#include "design/kit_context.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kIconTileRadius = 8;
constexpr double kIconTileFill = 0.16;
}  // namespace

ActivityIcon::ActivityIcon(QString icon, int box, int glyph, std::optional<QRgb> tone, bool tile,
                           QWidget *parent)
    : KitWidget(parent), m_icon(std::move(icon)), m_glyph(glyph), m_tone(tone), m_tile(tile) {
  setFixedSize(box, box);
  // Clicks pass through to the widget beneath, so an icon on a card doesn't swallow its tap.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActivityIcon::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = m_tone ? QColor::fromRgba(*m_tone) : glass().textMuted;
  if (m_tile) {
    QColor fill = colour;
    // Replaces the tone's own alpha; the glyph keeps `colour`, adjusted by readable() when it sits
    // on this fill.
    fill.setAlphaF(kIconTileFill);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), kIconTileRadius, kIconTileRadius);
    painter.fillPath(square, fill);
  }
  kit().icons().paint(painter, QRectF(rect()), m_icon, m_glyph,
                      m_tile ? glass().readable(colour) : colour);
}
