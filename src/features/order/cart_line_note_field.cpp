/*
 * Fills a text field with its note once, before anything can connect to it.
 */
#include "features/order/cart_line_note_field.h"

CartLineNoteField::CartLineNoteField(const QString &note, const QString &hint, QWidget *parent)
    : GlassTextField(hint, QStringLiteral("edit_note_rounded"), parent) {
  setText(note);
}
