/*
 * Draws a label whose font and colour are worked out anew from the theme of the kit context it
 * sits under. follow() ties the label to that context's change signal; the style setters, that
 * signal and paint events all lead to restyle(), which writes only what differs. An elided label
 * paints its own text, any other leaves it to QLabel.
 */
#include "design/themed_label.h"

#include "design/app_fonts.h"
#include "design/kit_context.h"
#include "design/reading_start.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

QColor TextColour::resolve(const GlassPalette &palette, const TextStyle &style) const {
  // A picked colour wins over a token; the role's own colour is the fallback.
  if (m_pick) return m_pick(palette);
  if (m_token) return palette.*m_token;
  return style.colour;
}

ThemedLabel::ThemedLabel(const QString &text, TextRole role, TextColour colour, QWidget *parent)
    : QLabel(text, parent), m_role(role), m_colour(std::move(colour)) {
  setTextFormat(Qt::PlainText);
  keepAlignedToReadingStart(this);
  follow();
}

void ThemedLabel::setRole(TextRole role, int pixelSize, int weight) {
  m_role = role;
  m_pixelSize = pixelSize;
  m_weight = weight;
  restyle();
}

void ThemedLabel::setColour(TextColour colour) {
  m_colour = std::move(colour);
  restyle();
}

void ThemedLabel::setStrikeOut(bool on) {
  m_strikeOut = on;
  restyle();
}

void ThemedLabel::setLetterSpacing(double pixels) {
  m_letterSpacing = pixels;
  restyle();
}

void ThemedLabel::setElided(bool on) {
  m_elided = on;
  // Turning eliding off again does not bring word wrap back.
  if (on) setWordWrap(false);
  updateGeometry();
  update();
}

QString ThemedLabel::shownText() const {
  if (!m_elided) return text();
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize ThemedLabel::minimumSizeHint() const {
  const QSize whole = QLabel::minimumSizeHint();
  if (!m_elided) return whole;
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
          whole.height()};
}

void ThemedLabel::paintEvent(QPaintEvent *event) {
  if (!m_elided) return QLabel::paintEvent(event);
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
  // Resolved against the widget's direction here, because initPainter() leaves the painter's
  // direction to follow the text.
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  painter.drawText(contentsRect(), int(align) | Qt::TextSingleLine, shownText());
}

void ThemedLabel::initPainter(QPainter *painter) const {
  QLabel::initPainter(painter);
  painter->setLayoutDirection(Qt::LayoutDirectionAuto);
}

bool ThemedLabel::event(QEvent *event) {
  // Either event can find the label under another context; follow() returns early when it is still
  // the same one.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) follow();
  // The text may have changed since (a new language): its spacing follows it.
  if (event->type() == QEvent::Paint && m_followed) restyle();
  return QLabel::event(event);
}

void ThemedLabel::follow() {
  KitContext *now = &KitContext::of(this);
  // m_followed clears itself when its context is destroyed, so a new context is not mistaken for a
  // dead one.
  if (now == m_followed) return;
  disconnect(m_connection);
  m_followed = now;
  m_connection = connect(now, &KitContext::changed, this, [this] { restyle(); });
  restyle();
}

void ThemedLabel::restyle() {
  const AppTheme &theme = KitContext::of(this).theme();
  QFont font = theme.font(m_role, m_pixelSize, m_weight);
  font.setStrikeOut(m_strikeOut);
  if (m_letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
  font = fontForText(font, text());
  // Written only when different: restyle() runs on paint events, and setting a font can itself ask
  // for another paint.
  if (font != this->font()) setFont(font);
  QPalette palette = this->palette();
  const QColor colour = m_colour.resolve(theme.palette, theme.style(m_role));
  if (palette.color(QPalette::WindowText) == colour) return;
  palette.setColor(QPalette::WindowText, colour);
  setPalette(palette);
}
