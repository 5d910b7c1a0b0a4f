#pragma once

#include "features/auth_screens/sign_in_page.h"

#include <QCoro/QCoroTask>

#include <optional>

class AuthNotifier;
class GlassBackButton;
class GlassButton;
class GlassTextField;
class QLabel;
class StateScope;
class Translations;

// The two-factor step: six digits, sent as soon as the sixth arrives.
class TotpScreen : public SignInPage {
  Q_OBJECT
 public:
  explicit TotpScreen(StateScope &scope, QWidget *parent = nullptr);

  GlassTextField *codeField() const { return m_code; }
  // The "••••••" shown in the empty field, focused or not.
  QLabel *codeHint() const { return m_hint; }
  GlassButton *verifyButton() const { return m_verify; }
  GlassBackButton *backButton() const { return m_back; }
  bool isBusy() const { return m_busy; }
  std::optional<QString> errorText() const { return m_errorText; }

  // Keeps only the digits of an edit, at most six.
  static QString filterCode(const QString &text);

  QCoro::Task<> check();

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void kitChanged() override;

 private:
  void onCodeEdited(const QString &text);
  QFont codeFont() const;
  void retranslate();
  void refresh();

  Translations &m_translations;
  AuthNotifier &m_auth;
  bool m_busy = false;
  std::optional<QString> m_errorText;

  GlassBackButton *m_back;
  QLabel *m_title;
  QLabel *m_body;
  QLabel *m_lost;
  GlassTextField *m_code = nullptr;
  QLabel *m_hint;
  QWidget *m_errorBlock;
  QLabel *m_error;
  GlassButton *m_verify;
};
