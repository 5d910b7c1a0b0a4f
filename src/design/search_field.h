#pragma once

#include "design/glass_text_field.h"

class Pressable;

// A text field with the search icon and, while it holds text, a button that clears it.
class SearchField : public GlassTextField {
  Q_OBJECT
 public:
  // `clearLabel` is the translated tooltip of the clear button.
  explicit SearchField(const QString &hint, const QString &clearLabel = tr("Clear"),
                       QWidget *parent = nullptr);

  Pressable *clearButton() const { return m_clear; }

 private:
  void syncClear();
  Pressable *m_clear;
};
