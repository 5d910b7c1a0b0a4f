/*
 * Sets up the two inputs of a deletion form: an obscured password field and a captioned code
 * field. Both take their labels from the translations and carry fixed object names.
 */
#include "features/account/deletion_fields.h"

#include "core/i18n/translations.h"
#include "design/kit_text.h"
#include "features/security/one_time_code_field.h"

#include <QVBoxLayout>

DeletionPasswordField::DeletionPasswordField(const Translations &translations, QWidget *parent)
    : GlassTextField(translations.text(TextKey(u"account_delete.password")),
                     QStringLiteral("lock_rounded"), parent) {
  setObjectName(QStringLiteral("deletionPassword"));
  setObscure(true);
  // Enter goes to the next widget in the tab order instead of sending the form.
  connect(this, &GlassTextField::submitted, this, [this] { focusNextChild(); });
}

DeletionCodeField::DeletionCodeField(const Translations &translations, QWidget *parent)
    : QWidget(parent),
      m_field(new OneTimeCodeField(translations.text(TextKey(u"account_delete.code")))) {
  setObjectName(QStringLiteral("deletionCodeField"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new KitText(translations.text(TextKey(u"account_delete.code")),
                                KitTextStyle::of(TextRole::bodySmall).secondary().lines(2)));
  // The field was created without a parent; adding it to this layout makes it a child of this
  // widget, which then deletes it.
  column->addWidget(m_field);
}
