#pragma once

#include <QPointer>
#include <QWidget>
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "features/account/deletion_fields.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class DeletionCodeField;
class DeletionErrorBanner;
class DeletionPasswordField;
class EmptyState;
class GlassButton;
class PageScaffold;
class QVBoxLayout;
class StateScope;
class TotpStatusNotifier;

// Deleting the own account (everyone but the owner): what goes and what stays, the current
// password and, with two-factor sign-in on, a code. Success signs out with a notice; an owner
// is sent on to the company's deletion.
class DeleteAccountScreen : public QWidget {
  Q_OBJECT
 public:
  explicit DeleteAccountScreen(StateScope &scope, QWidget *parent = nullptr);
  ~DeleteAccountScreen() override;

  PageScaffold *scaffold() const { return m_scaffold; }
  bool isBusy() const { return m_busy; }
  // Whether the form asks for a code; none while that is not known.
  std::optional<bool> totpOn() const;
  bool canSubmitAccountDeletion(bool totpOn) const;

  DeletionPasswordField *passwordField() const { return m_passwordField; }
  DeletionCodeField *codeField() const { return m_codeField; }
  DeletionErrorBanner *errorBanner() const { return m_errorBanner; }
  GlassButton *submitButton() const { return m_submit; }
  EmptyState *errorState() const { return m_errorState; }

  QCoro::Task<> submitAccountDeletion(bool totpOn);

 private:
  void buildScaffold();
  void rebuildBody();
  void refreshButton();

  StateScope &m_scope;
  // Held only for owners and managers: other roles have no two-factor sign-in to ask about.
  std::shared_ptr<TotpStatusNotifier> m_status;

  QString m_password;
  QString m_code;
  bool m_busy = false;
  std::optional<QString> m_error;

  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QPointer<QWidget> m_shown;
  QPointer<DeletionPasswordField> m_passwordField;
  QPointer<DeletionCodeField> m_codeField;
  QPointer<DeletionErrorBanner> m_errorBanner;
  QPointer<GlassButton> m_submit;
  QPointer<EmptyState> m_errorState;
};
