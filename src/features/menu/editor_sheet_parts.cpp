/*
 * Builds the caption and buttons the editor sheets have in common, and runs the shared last steps
 * of a save. The buttons come back without a parent or a tap handler; the calling sheet adds both.
 */
#include "features/menu/editor_sheet_parts.h"

#include "core/api/app_error.h"
#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/modal_surface.h"
#include "design/section_label.h"
#include "design/toast.h"
#include "features/menu/menu_error_text.h"
#include "features/menu/menu_screen.h"
#include "features/menu/refresh_catalog.h"
#include "features/menu/sheet_action.h"

SectionLabel *editorCaption(const Translations &tr, const TextKey &key) {
  return new SectionLabel(tr.text(key));
}

GlassButton *editorSaveButton(const Translations &tr, const QString &objectName) {
  auto *button = new GlassButton(tr.text(TextKey(u"common.save")));
  button->setObjectName(objectName);
  button->setExpand(true);
  button->setLarge(true);
  return button;
}

GlassButton *editorDeleteButton(const Translations &tr, const TextKey &label,
                                const QString &objectName) {
  auto *button = new GlassButton(tr.text(label), GlassButtonVariant::ghost);
  button->setObjectName(objectName);
  button->setIcon(QStringLiteral("delete_rounded"));
  button->setExpand(true);
  return button;
}

void finishEditorSave(StateScope &scope, MenuScreen &page, ModalSurface *surface,
                      const QString &categoryId, const std::optional<AppError> &imageError,
                      const Translations &tr) {
  refreshCatalog(scope);
  page.setCurrentCategoryId(categoryId);
  // The surface may be null or already finished, and is then left alone. The action travels as an
  // int inside the QVariant, so the receiver has to convert it back.
  if (surface && !surface->isFinished()) surface->close(QVariant(int(SheetAction::save)));
  // A picture error does not undo the save: the refresh and the closing have happened either way,
  // and only the message differs. It is shown on the page because the sheet is closing.
  if (imageError)
    showToast(&page, menuErrorText(*imageError, tr), true);
  else
    showToast(&page, tr.text(TextKey(u"common.saved")));
}

QString editorDeletedText(const Translations &tr) {
  return tr.text(TextKey(u"menu.deleted"));
}

QString editorDeleteAction(const Translations &tr) {
  return tr.text(TextKey(u"menu.delete"));
}
