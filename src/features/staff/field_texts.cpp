/*
 * Provides the texts around a form field: a caption that restyles its inner label on a theme
 * change, and a note that switches between hint and error through one setter.
 */
#include "features/staff/field_texts.h"

#include "design/glass_palette.h"
#include "design/section_label.h"
#include "features/staff/staff_display.h"

#include <QLabel>
#include <QVBoxLayout>

FieldLabel::FieldLabel(const QString &text, QWidget *parent)
    : KitWidget(parent), m_label(new QLabel(text.toUpper())) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(m_label);
  // Plain text keeps markup characters in a caption literal.
  m_label->setTextFormat(Qt::PlainText);
  m_label->setWordWrap(true);
  // Gives the label its first font and colour; later calls restyle it.
  kitChanged();
}

// Returns the upper-cased text, not the string passed in.
QString FieldLabel::text() const {
  return m_label->text();
}

void FieldLabel::kitChanged() {
  m_label->setFont(captionFont(theme(), m_label->text()));
  QPalette pal = m_label->palette();
  pal.setColor(QPalette::WindowText, glass().textSecondary);
  m_label->setPalette(pal);
  KitWidget::kitChanged();
}

FieldNote::FieldNote(const QString &text, bool isError, QWidget *parent)
    : KitLabel(text, TextRole::bodySmall, Tone::secondary, parent), m_error(false) {
  setNote(text, isError);
}

void FieldNote::setNote(const QString &text, bool isError) {
  m_error = isError;
  setText(text);
  // Both branches set the colour, so a note that was an error returns to the hint's tone.
  if (isError)
    setColour(
        [](const GlassPalette &p) { return p.readable(QColor::fromRgba(staff_colours::danger)); });
  else
    setTone(Tone::secondary);
}
