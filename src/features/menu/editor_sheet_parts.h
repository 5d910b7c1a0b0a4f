#pragma once

#include <QString>

#include <optional>

class AppError;
class GlassButton;
class MenuScreen;
class ModalSurface;
class SectionLabel;
class StateScope;
class TextKey;
class Translations;

// Pieces the product and the category sheets share.

SectionLabel *editorCaption(const Translations &tr, const TextKey &key);

// The wide, large save button.
GlassButton *editorSaveButton(const Translations &tr, const QString &objectName);

// The ghost delete button of an existing record; the sheet decides what a tap does.
GlassButton *editorDeleteButton(const Translations &tr, const TextKey &label,
                                const QString &objectName);

// After a save went through: reloads the catalog, shows `categoryId` on the page, closes the
// sheet if still open and tells how it went (a failed picture step is shown as an error).
void finishEditorSave(StateScope &scope, MenuScreen &page, ModalSurface *surface,
                      const QString &categoryId, const std::optional<AppError> &imageError,
                      const Translations &tr);

// Texts made outside the coroutines (GCC 12 and QStringLiteral).
QString editorDeletedText(const Translations &tr);
QString editorDeleteAction(const Translations &tr);
