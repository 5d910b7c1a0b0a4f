/*
 * Declares the password form along with accessors through which other code can reach its fields
 * and read its progress. The state lives in the busy flag, the error text and the three rule
 * flags; the rest are widgets and two borrowed services.
 */
#pragma once

#include "features/auth_screens/sign_in_page.h"

#include <QCoro/QCoroTask>

#include <optional>

class AuthNotifier;
class GlassBackButton;
class GlassButton;
class GlassTextField;
class QLabel;
class SignInIcon;
class StateScope;
class Translations;

// A new password: forced after a first sign-in or an expiry, or asked for from the profile.
class ChangePasswordScreen : public SignInPage {
  Q_OBJECT
 public:
  explicit ChangePasswordScreen(StateScope &scope, QWidget *parent = nullptr);

  GlassTextField *currentField() const { return m_current; }
  GlassTextField *newField() const { return m_new; }
  GlassTextField *repeatField() const { return m_repeat; }
  GlassButton *submitButton() const { return m_submit; }
  GlassBackButton *backButton() const { return m_back; }
  bool isBusy() const { return m_busy; }
  std::optional<QString> errorText() const { return m_errorText; }
  // The three rule rows in order: length, e-mail name, match.
  bool ruleHolds(int row) const;
  bool canSubmit() const;

  QCoro::Task<> submit();

 private:
  // The constructor sets the two pointers and refresh() keeps the flag current.
  struct RuleRow {
    SignInIcon *icon;
    QLabel *label;
    bool holds = false;
  };
  void retranslate();
  void refresh();
  QString userEmail() const;

  // Both are borrowed from the scope and must outlive the screen.
  Translations &m_translations;
  AuthNotifier &m_auth;
  bool m_busy = false;
  // None until an attempt fails, and cleared again when the next one starts.
  std::optional<QString> m_errorText;

  GlassBackButton *m_back;
  QLabel *m_title;
  QLabel *m_reason;
  GlassTextField *m_current;
  GlassTextField *m_new;
  GlassTextField *m_repeat;
  RuleRow m_rules[3];
  QWidget *m_errorBlock;
  QLabel *m_error;
  GlassButton *m_submit;
  QLabel *m_othersOut;
};
