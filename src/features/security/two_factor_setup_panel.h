#pragma once

#include "design/glass_surface.h"
#include "features/security/totp_setup.h"

#include <functional>

class GlassButton;
class GlassIconButton;
class OneTimeCodeField;
class QLabel;
class QrCodeView;
class Translations;

// The set-up in two steps: scan the code (or open the link, or type the secret), then prove
// the app with its six digits, which enable at once.
class TwoFactorSetupPanel : public GlassSurface {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> onEnable;
    std::function<void()> onCancel;
    std::function<void()> onOpenLink;
    std::function<void()> onCopySecret;
    std::function<void(const QString &)> onChanged;
  };

  TwoFactorSetupPanel(const TotpSetup &setup, const QString &code, bool busy, Actions actions,
                      const Translations &translations, QWidget *parent = nullptr);

  void setBusy(bool busy);
  OneTimeCodeField *codeField() const { return m_code; }
  QrCodeView *qrCode() const { return m_qr; }
  QLabel *secretText() const { return m_secret; }
  GlassButton *openAppButton() const { return m_openApp; }
  GlassIconButton *copyButton() const { return m_copy; }
  GlassButton *enableButton() const { return m_enable; }
  GlassButton *cancelButton() const { return m_cancel; }

 protected:
  void kitChanged() override;

 private:
  void refreshButtons();
  void applySecretFont();

  Actions m_actions;
  bool m_busy;
  QrCodeView *m_qr;
  GlassButton *m_openApp;
  QLabel *m_secret;
  GlassIconButton *m_copy;
  OneTimeCodeField *m_code;
  GlassButton *m_enable;
  GlassButton *m_cancel;
};
