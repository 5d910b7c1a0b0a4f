#pragma once

#include "design/glass_surface.h"

#include <functional>

class GlassButton;
class GlassTextField;
class OneTimeCodeField;
class Translations;

// Turning two-factor sign-in off: the current password and a current code.
class TwoFactorDisablePanel : public GlassSurface {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> onDisable;
    // Called with the password and the code after each change of either.
    std::function<void(const QString &, const QString &)> onChanged;
  };

  TwoFactorDisablePanel(const QString &password, const QString &code, bool busy, Actions actions,
                        const Translations &translations, QWidget *parent = nullptr);

  void setBusy(bool busy);
  GlassTextField *passwordField() const { return m_password; }
  OneTimeCodeField *codeField() const { return m_code; }
  GlassButton *disableButton() const { return m_disable; }

 private:
  void changed();
  void refreshButton();

  Actions m_actions;
  bool m_busy;
  GlassTextField *m_password;
  OneTimeCodeField *m_code;
  GlassButton *m_disable;
};
