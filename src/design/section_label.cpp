/*
 * Builds the upper-case captions of a page: captionLabel makes the bare label, and SectionLabel
 * wraps one in the page's side padding and keeps it aligned to the reading start.
 */
#include "design/section_label.h"

#include "design/page_side_insets.h"
#include "design/reading_start.h"
#include "design/themed_label.h"
#include "design/window_class.h"

#include <QLabel>
#include <QVBoxLayout>

QFont captionFont(const AppTheme &theme) {
  QFont font = theme.style(TextRole::labelMedium).font;
  font.setWeight(QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, tokens::block::captionSpacing);
  return font;
}

ThemedLabel *captionLabel(const QString &text) {
  auto *label =
      new ThemedLabel(text.toUpper(), TextRole::labelMedium, &GlassPalette::textSecondary);
  // Weight and letter spacing repeat what captionFont sets, so a change to either has to be made
  // in both places.
  label->setRole(TextRole::labelMedium, 0, QFont::DemiBold);
  label->setLetterSpacing(tokens::block::captionSpacing);
  return label;
}

SectionLabel::SectionLabel(const QString &text, QWidget *parent)
    : KitWidget(parent), m_label(captionLabel(text)) {
  auto *layout = new QVBoxLayout(this);
  const QMarginsF pad = pagePadding(this);
  layout->setContentsMargins(int(pad.left()), tokens::page::captionAbove, int(pad.right()),
                             tokens::page::captionBelow);
  layout->addWidget(m_label);
  keepAlignedToReadingStart(m_label);
  keepPageSideInsets(this, layout);
}

// Returns the label's text, which captionLabel has already upper-cased, not the string given to
// the constructor.
QString SectionLabel::text() const {
  return m_label->text();
}
