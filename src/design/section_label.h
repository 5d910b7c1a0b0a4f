#pragma once

#include "design/kit_widget.h"

class QLabel;
class ThemedLabel;

// The upper-case caption between groups of a page's content, with the page insets at its sides.
class SectionLabel : public KitWidget {
  Q_OBJECT
 public:
  explicit SectionLabel(const QString &text, QWidget *parent = nullptr);
  QString text() const;

 private:
  QLabel *m_label;
};

// The caption font: label medium at weight 600 with letter spacing 1.2.
QFont captionFont(const AppTheme &theme);
// A caption's text in upper case in that font and the secondary text colour, following the
// theme in force.
ThemedLabel *captionLabel(const QString &text);
