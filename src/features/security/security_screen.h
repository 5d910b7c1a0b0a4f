#pragma once

#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/kit_widget.h"
#include "features/security/security_error_banner.h"
#include "features/security/totp_setup.h"
#include "features/security/two_factor_disable_panel.h"
#include "features/security/two_factor_enabled_notice.h"
#include "features/security/two_factor_setup_panel.h"
#include "features/security/two_factor_status_card.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class EmptyState;
class GlassButton;
class GlassTextField;
class PageScaffold;
class QVBoxLayout;
class SecurityErrorBanner;
class StateScope;
class TotpRepository;
class TotpStatusNotifier;
class TwoFactorDisablePanel;
class TwoFactorEnabledNotice;
class TwoFactorSetupPanel;
class TwoFactorStatusCard;

// Two-factor sign-in of the signed-in user: its status, the set-up with the current password,
// the secret as a QR code and as text, the code that turns it on, and turning it off. The
// secret and the link live only in this page's state and go with it.
class SecurityScreen : public KitWidget {
  Q_OBJECT
 public:
  explicit SecurityScreen(StateScope &scope, QWidget *parent = nullptr);
  ~SecurityScreen() override;

  PageScaffold *scaffold() const { return m_scaffold; }
  bool isBusy() const { return m_busy; }
  bool holdsSetup() const { return m_setup.has_value(); }
  bool justEnabled() const { return m_justEnabled; }
  const std::optional<QString> &error() const { return m_error; }

  // What the body shows now; null when it shows something else.
  TwoFactorStatusCard *statusCard() const { return m_statusCard; }
  TwoFactorEnabledNotice *enabledNotice() const { return m_notice; }
  GlassTextField *startPasswordField() const { return m_startPassword; }
  GlassButton *startButton() const { return m_startButton; }
  TwoFactorSetupPanel *setupPanel() const { return m_setupPanel; }
  TwoFactorDisablePanel *disablePanel() const { return m_disablePanel; }
  SecurityErrorBanner *errorBanner() const { return m_errorBanner; }
  EmptyState *errorState() const { return m_errorState; }

  QCoro::Task<> startTotpSetup();
  QCoro::Task<> enableTotp();
  void cancelTotpSetup();
  QCoro::Task<> disableTotp();
  void copyTotpSecret();
  void openTotpLink();
  QCoro::Task<> refreshTotpStatus();

 protected:
  void kitChanged() override;

 private:
  void buildScaffold();
  void rebuildBody();
  QWidget *buildForm(bool enabled);
  void refreshControls();
  void setSetupCode(const QString &code);
  void setDisableCode(const QString &code);
  void setPassword(const QString &password);

  StateScope &m_scope;
  TotpRepository &m_repository;
  std::shared_ptr<TotpStatusNotifier> m_status;

  // The page's state. The texts stand for the fields' controllers and outlive a rebuild.
  QString m_setupCode;
  QString m_password;
  QString m_disableCode;
  std::optional<TotpSetup> m_setup;
  bool m_busy = false;
  std::optional<QString> m_error;
  bool m_justEnabled = false;

  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QPointer<QWidget> m_shown;
  QPointer<TwoFactorStatusCard> m_statusCard;
  QPointer<TwoFactorEnabledNotice> m_notice;
  QPointer<GlassTextField> m_startPassword;
  QPointer<GlassButton> m_startButton;
  QPointer<TwoFactorSetupPanel> m_setupPanel;
  QPointer<TwoFactorDisablePanel> m_disablePanel;
  QPointer<SecurityErrorBanner> m_errorBanner;
  QPointer<EmptyState> m_errorState;
  std::optional<GlassPalette> m_builtWith;
};
