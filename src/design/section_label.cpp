#include "design/section_label.h"

#include "design/page_side_insets.h"
#include "design/reading_start.h"
#include "design/window_class.h"

#include <QLabel>
#include <QVBoxLayout>

QFont captionFont(const AppTheme &theme) {
  QFont font = theme.style(TextRole::labelMedium).font;
  font.setWeight(QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, tokens::block::captionSpacing);
  return font;
}

SectionLabel::SectionLabel(const QString &text, QWidget *parent)
    : KitWidget(parent), m_label(new QLabel(text.toUpper())) {
  auto *layout = new QVBoxLayout(this);
  const QMarginsF pad = pagePadding(this);
  layout->setContentsMargins(int(pad.left()), 24, int(pad.right()), 12);
  layout->addWidget(m_label);
  keepAlignedToReadingStart(m_label);
  keepPageSideInsets(this, layout);
  kitChanged();
}

QString SectionLabel::text() const {
  return m_label->text();
}

void SectionLabel::kitChanged() {
  m_label->setFont(captionFont(theme()));
  QPalette pal = m_label->palette();
  pal.setColor(QPalette::WindowText, glass().textSecondary);
  m_label->setPalette(pal);
  KitWidget::kitChanged();
}
