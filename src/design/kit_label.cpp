/*
 * Shows themed text through an inner QLabel while keeping the full string itself, since the inner
 * label may hold a shortened copy. Setters store their value and then push it on: kitChanged()
 * applies font and colour and ends in fit(), which applies alignment, text and line limit.
 */
#include "design/kit_label.h"

#include "design/glass_palette.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

KitLabel::KitLabel(const QString &text, TextRole role, Tone tone, QWidget *parent)
    : KitWidget(parent), m_text(text), m_role(role), m_tone(tone), m_label(new QLabel) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_label);
  m_label->setWordWrap(true);
  m_label->setTextFormat(Qt::PlainText);
  // Clicks pass through to whatever lies beneath until setSelectable(true) lifts this.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  kitChanged();
}

void KitLabel::setText(const QString &text) {
  m_text = text;
  fit();
}

void KitLabel::setTone(Tone tone) {
  if (m_tone == tone) return;
  m_tone = tone;
  kitChanged();
}

void KitLabel::setColour(std::function<QColor(const GlassPalette &)> colour) {
  m_colour = std::move(colour);
  // The function is used only under this tone. A later setTone() to another tone leaves it stored,
  // and setTone(Tone::custom) brings it back.
  m_tone = Tone::custom;
  kitChanged();
}

void KitLabel::setWeight(int weight) {
  m_weight = weight;
  kitChanged();
}

void KitLabel::setMaxLines(int lines) {
  m_maxLines = lines;
  m_label->setWordWrap(lines != 1);
  kitChanged();
}

void KitLabel::setAlignment(Qt::Alignment alignment) {
  m_alignment = alignment;
  m_label->setAlignment(alignment);
}

void KitLabel::changeEvent(QEvent *event) {
  // A Latin name under an Arabic page still starts at the page's leading edge.
  if (event->type() == QEvent::LayoutDirectionChange && !m_alignment) fit();
  KitWidget::changeEvent(event);
}

void KitLabel::setSelectable(bool selectable) {
  setAttribute(Qt::WA_TransparentForMouseEvents, !selectable);
  m_label->setTextInteractionFlags(selectable
                                       ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::NoTextInteraction);
}

void KitLabel::setTextDirection(Qt::LayoutDirection direction) {
  m_label->setLayoutDirection(direction);
}

QColor KitLabel::colour() const {
  switch (m_tone) {
    case Tone::text:
      return glass().text;
    case Tone::secondary:
      return glass().textSecondary;
    case Tone::error:
      return glass().readable(theme().error);
    case Tone::custom:
      break;
  }
  // A custom tone without a function falls back to the plain text colour.
  return m_colour ? m_colour(glass()) : glass().text;
}

void KitLabel::kitChanged() {
  // The font must be set before fit() runs, because fit() measures with the label's font.
  m_label->setFont(theme().font(m_role, 0, m_weight));
  QPalette palette = m_label->palette();
  palette.setColor(QPalette::WindowText, colour());
  m_label->setPalette(palette);
  fit();
  KitWidget::kitChanged();
}

void KitLabel::resizeEvent(QResizeEvent *event) {
  KitWidget::resizeEvent(event);
  // Only the single line is cut to the width by hand; wrapped text is reflowed by QLabel.
  if (m_maxLines == 1) fit();
}

void KitLabel::fit() {
  // AlignAbsolute stops Qt from mirroring the side again, so a label given its own left-to-right
  // direction still sits at the right edge of a right-to-left page.
  if (!m_alignment)
    m_label->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignVCenter | Qt::AlignAbsolute);
  const QFontMetrics metrics(m_label->font());
  if (m_maxLines == 1) {
    m_label->setText(metrics.elidedText(m_text, Qt::ElideRight, std::max(0, width())));
    m_label->setMinimumWidth(0);
    // The width hint is ignored so that a long text cannot hold its layout wide.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->setToolTip(m_label->text() == m_text ? QString() : m_text);
    return;
  }
  m_label->setText(m_text);
  // At a line spacing of 20, a limit of 3 lines allows a height of 60; a limit of 0 lifts the
  // bound.
  m_label->setMaximumHeight(m_maxLines > 1 ? metrics.lineSpacing() * m_maxLines : QWIDGETSIZE_MAX);
}
