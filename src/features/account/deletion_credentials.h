#pragma once

#include <QString>

#include <functional>
#include <optional>

class DeletionCodeField;
class DeletionErrorBanner;
class DeletionPasswordField;
class GlassButton;
class QVBoxLayout;
class QWidget;
class Translations;

// What a deletion form asks before its button: the password, the code with two-factor sign-in
// on, and the last failure.
struct DeletionCredentialParts {
  DeletionPasswordField *password = nullptr;
  DeletionCodeField *code = nullptr;
  DeletionErrorBanner *error = nullptr;
  GlassButton *submit = nullptr;
};

struct DeletionCredentialInput {
  QString *password = nullptr;
  QString *code = nullptr;
  bool totpOn = false;
  std::optional<QString> error;
  QString submitLabel;
  std::function<void()> onChanged;
  std::function<void()> onSubmit;
};

// Adds the fields and the danger button to the form's column; typing keeps the page's texts.
DeletionCredentialParts addDeletionCredentials(QVBoxLayout *column, QWidget *page,
                                               const Translations &translations,
                                               DeletionCredentialInput input);
