/*
 * Declares the page widget that schedules or cancels a company's deletion. The typed texts, the
 * busy flag and the last error are members of the screen, separate from the input widgets. Those
 * widgets are held through QPointers, so an accessor gives null once its widget has been
 * destroyed. Two coroutines carry the actions, while private builders make the form and the
 * pending view.
 */
#pragma once

#include <QPointer>
#include <QWidget>
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "features/account/deletion_fields.h"
#include "features/account/deletion_info_card.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class DeletionCodeField;
class DeletionErrorBanner;
class DeletionInfoCard;
class DeletionPasswordField;
class EmptyState;
class GlassButton;
class GlassTextField;
class PageScaffold;
class QVBoxLayout;
class StateScope;
class TotpStatusNotifier;

// The owner schedules the company's deletion 30 days ahead (typing its slug, the password and,
// with two-factor sign-in on, a code) or, while one is pending, cancels it.
class DeleteCompanyScreen : public QWidget {
  Q_OBJECT
 public:
  explicit DeleteCompanyScreen(StateScope &scope, QWidget *parent = nullptr);
  ~DeleteCompanyScreen() override;

  PageScaffold *scaffold() const { return m_scaffold; }
  bool isBusy() const { return m_busy; }
  bool showsPending() const { return m_pending; }
  bool canSubmitCompanyDeletion(const QString &tenantSlug, bool totpOn) const;

  // This and the accessors below may return null, so check the result and do not keep it across a
  // rebuild.
  DeletionInfoCard *infoCard() const { return m_infoCard; }
  GlassTextField *slugField() const { return m_slugField; }
  DeletionPasswordField *passwordField() const { return m_passwordField; }
  DeletionCodeField *codeField() const { return m_codeField; }
  DeletionErrorBanner *errorBanner() const { return m_errorBanner; }
  GlassButton *submitButton() const { return m_submit; }
  GlassButton *cancelButton() const { return m_cancel; }
  EmptyState *errorState() const { return m_errorState; }

  // The slug is taken by value, so the coroutine frame holds its own copy and does not depend on
  // the caller's string after a suspension.
  QCoro::Task<> submitCompanyDeletion(QString tenantSlug, bool totpOn);
  QCoro::Task<> cancelDeletionFromScreen();

 private:
  void buildScaffold();
  void rebuildBody();
  QWidget *buildForm(const QString &tenantSlug, bool totpOn);
  QWidget *buildPending();
  void refreshButtons();

  // Held by reference, so the scope must outlive the screen.
  StateScope &m_scope;
  std::shared_ptr<TotpStatusNotifier> m_status;

  QString m_slug;
  QString m_password;
  QString m_code;
  bool m_busy = false;
  std::optional<QString> m_error;
  bool m_pending = false;

  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  // A QPointer turns null when its widget is deleted, but it does not own or delete the widget
  // itself.
  QPointer<QWidget> m_shown;
  QPointer<DeletionInfoCard> m_infoCard;
  QPointer<GlassTextField> m_slugField;
  QPointer<DeletionPasswordField> m_passwordField;
  QPointer<DeletionCodeField> m_codeField;
  QPointer<DeletionErrorBanner> m_errorBanner;
  QPointer<GlassButton> m_submit;
  QPointer<GlassButton> m_cancel;
  QPointer<EmptyState> m_errorState;
  QString m_formSlug;
  bool m_formTotp = false;
};
