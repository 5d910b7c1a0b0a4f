#pragma once

#include "design/glass_text_field.h"

// The note of a cart line. Its text starts from the line's note when first shown and is then
// the waiter's own: later changes of the line never reset what is being typed.
class CartLineNoteField : public GlassTextField {
  Q_OBJECT
 public:
  CartLineNoteField(const QString &note, const QString &hint, QWidget *parent = nullptr);
};
