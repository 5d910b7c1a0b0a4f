/*
 * Builds the credential part of a deletion form into a column the caller supplies. Text flows both
 * ways: the fields are filled from the caller's strings, and each edit is written back through the
 * same pointers before the change callback runs. The connections use the page as context and end
 * with it, so the strings must live at least as long as the page or the fields.
 */
#include "features/account/deletion_credentials.h"

#include "design/glass_button.h"
#include "features/account/deletion_fields.h"
#include "features/security/one_time_code_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kCredentialFieldGap = 16;
constexpr int kCredentialButtonGap = 24;
}  // namespace

DeletionCredentialParts addDeletionCredentials(QVBoxLayout *column, QWidget *page,
                                               const Translations &translations,
                                               DeletionCredentialInput input) {
  DeletionCredentialParts parts;
  // The lambdas outlive `input`, so they capture copies of the pointers and of the callback.
  QString *password = input.password;
  QString *code = input.code;
  const std::function<void()> changed = input.onChanged;
  parts.password = new DeletionPasswordField(translations);
  // Filled before the signal is connected, so restoring the text does not call `changed`.
  parts.password->setText(*password);
  QObject::connect(parts.password->input(), &QLineEdit::textChanged, page,
                   [password, changed](const QString &text) {
                     *password = text;
                     changed();
                   });
  column->addWidget(parts.password);
  // Without two-factor sign-in the code pointer is never dereferenced and `parts.code` stays null.
  if (input.totpOn) {
    column->addSpacing(kCredentialFieldGap);
    parts.code = new DeletionCodeField(translations);
    parts.code->field()->setText(*code);
    QObject::connect(parts.code->field(), &OneTimeCodeField::codeChanged, page,
                     [code, changed](const QString &text) {
                       *code = text;
                       changed();
                     });
    column->addWidget(parts.code);
  }
  if (input.error) {
    column->addSpacing(kCredentialFieldGap);
    parts.error = new DeletionErrorBanner(*input.error);
    column->addWidget(parts.error);
  }
  column->addSpacing(kCredentialButtonGap);
  parts.submit = new GlassButton(input.submitLabel, GlassButtonVariant::danger);
  parts.submit->setIcon(QStringLiteral("delete_forever_rounded"));
  parts.submit->setExpand(true);
  QObject::connect(parts.submit, &Pressable::tapped, page, input.onSubmit);
  column->addWidget(parts.submit);
  return parts;
}
