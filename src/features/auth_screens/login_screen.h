/*
 * Declares a form whose visible state is held in plain members, apart from the widgets that show
 * it; the read-only accessors expose both, and changes reach the screen through refresh().
 */
#pragma once

#include "features/auth_screens/sign_in_page.h"

#include <QCoro/QCoroTask>

#include <optional>

class AuthNotifier;
class GlassButton;
class GlassIconButton;
class GlassTextField;
class LanguageButton;
class OptionPicker;
class QLabel;
class StateScope;
class Translations;

// The sign-in form: company, e-mail and password, with the remembered company and the notice
// of the last sign-out.
class LoginScreen : public SignInPage {
  Q_OBJECT
 public:
  // The translations and the notifier are read from the scope and kept as references, so both must
  // outlive the page; the scope itself is not stored.
  LoginScreen(StateScope &scope, OptionPicker &picker, QWidget *parent = nullptr);

  GlassTextField *tenantField() const { return m_tenant; }
  GlassTextField *emailField() const { return m_email; }
  GlassTextField *passwordField() const { return m_password; }
  GlassButton *submitButton() const { return m_submit; }
  GlassButton *changeTenantButton() const { return m_changeTenant; }
  bool isBusy() const { return m_busy; }
  bool showsTenantField() const { return m_showTenantField; }
  std::optional<QString> errorText() const { return m_errorText; }
  std::optional<QString> infoText() const { return m_infoText; }

  // Runs the sign-in unless one is running.
  QCoro::Task<> submit();

 protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void retranslate();
  void refresh();
  void placeLanguageButton();

  Translations &m_translations;
  AuthNotifier &m_auth;
  // Becomes false only when the constructor finds a company that is not empty.
  bool m_showTenantField = true;
  bool m_busy = false;
  bool m_obscurePassword = true;
  // An empty optional hides the line; a set one shows it, even with an empty string.
  std::optional<QString> m_errorText;
  std::optional<QString> m_infoText;

  // The constructor sets these pointers, and none has a value before that. The widgets belong to
  // the Qt parent tree, not to these members.
  QLabel *m_title;
  QLabel *m_subtitle;
  QLabel *m_help;
  QWidget *m_tenantRow;
  QLabel *m_tenantText;
  GlassButton *m_changeTenant;
  GlassTextField *m_tenant;
  GlassTextField *m_email;
  GlassTextField *m_password;
  GlassIconButton *m_reveal;
  QWidget *m_infoRow;
  QLabel *m_info;
  QWidget *m_errorBlock;
  QLabel *m_error;
  GlassButton *m_submit;
  LanguageButton *m_language;
};
