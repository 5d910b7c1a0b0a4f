/*
 * Lays out the two-step enrolment column once, in the constructor; after that only the buttons'
 * tap state and the look of the secret change. The panel does no enrolment work itself: taps and
 * edits go straight to the callbacks in m_actions, which are called without a test for emptiness,
 * so the owner must set all five. The owner reports progress through setBusy, and refreshButtons
 * combines that flag with the completeness of the code field.
 */
#include "features/security/two_factor_setup_panel.h"

#include "core/i18n/translations.h"
#include "design/app_fonts.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/kit_text.h"
#include "design/reading_start.h"
#include "features/common/qr_code_view.h"
#include "features/security/one_time_code_field.h"
#include "features/security/security_card_style.h"
#include "features/security/setup_step_title.h"
#include "features/security/totp_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kSetupQrSide = 200;
constexpr int kSetupCopyButton = 48;
constexpr double kSetupSecretSpacing = 1.5;

}  // namespace

// The widgets start without a parent. Adding them to the column, which is installed on content,
// makes content their parent; m_secret and m_copy get theirs only when secretRow joins the column.
TwoFactorSetupPanel::TwoFactorSetupPanel(const TotpSetup &setup, const QString &code, bool busy,
                                         Actions actions, const Translations &translations,
                                         QWidget *parent)
    : GlassSurface(securityCardStyle(), parent),
      m_actions(std::move(actions)),
      m_busy(busy),
      m_qr(new QrCodeView(kSetupQrSide)),
      m_openApp(new GlassButton(translations.text(TextKey(u"security.open_app")),
                                GlassButtonVariant::glass)),
      m_secret(new QLabel(groupSecret(setup.secret()))),
      m_copy(new GlassIconButton(QStringLiteral("content_copy_rounded"),
                                 translations.text(TextKey(u"security.copy_secret")), nullptr,
                                 kSetupCopyButton)),
      m_code(new OneTimeCodeField(translations.text(TextKey(u"security.code")))),
      m_enable(new GlassButton(translations.text(TextKey(u"security.enable")),
                               GlassButtonVariant::primary)),
      m_cancel(new GlassButton(translations.text(TextKey(u"security.cancel")),
                               GlassButtonVariant::ghost)) {
  setObjectName(QStringLiteral("twoFactorSetupPanel"));
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  column->addWidget(new SetupStepTitle(1, translations.text(TextKey(u"security.step_scan"))));
  column->addSpacing(16);
  m_qr->setText(setup.otpauthUrl());
  m_qr->setAccessibleName(translations.text(TextKey(u"security.qr_alt")));
  column->addWidget(m_qr, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  m_openApp->setIcon(QStringLiteral("open_in_new_rounded"));
  m_openApp->setExpand(true);
  column->addWidget(m_openApp);
  column->addSpacing(16);
  column->addWidget(new KitText(translations.text(TextKey(u"security.manual")),
                                KitTextStyle::of(TextRole::bodySmall).secondary().lines(3)));
  column->addSpacing(8);

  auto *secretRow = new QHBoxLayout;
  secretRow->setSpacing(8);
  m_secret->setObjectName(QStringLiteral("totpSecret"));
  m_secret->setWordWrap(true);
  // The key's groups read left to right, starting where the page's lines start.
  keepAlignedToReadingStart(m_secret);
  m_secret->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_secret->setAccessibleName(translations.text(TextKey(u"security.secret_label")));
  // The visible text has been through groupSecret; the description carries the key exactly as
  // setup gives it.
  m_secret->setAccessibleDescription(setup.secret());
  applySecretFont();
  secretRow->addWidget(m_secret, 1);
  secretRow->addWidget(m_copy, 0, Qt::AlignVCenter);
  column->addLayout(secretRow);
  column->addSpacing(24);

  column->addWidget(new SetupStepTitle(2, translations.text(TextKey(u"security.step_code"))));
  column->addSpacing(12);
  // The code is put back before codeChanged is connected below. The other way round, a complete
  // code passed to the constructor could reach onEnable while the panel is still being built.
  m_code->setText(code);
  column->addWidget(m_code);
  column->addSpacing(16);
  m_enable->setIcon(QStringLiteral("verified_user_rounded"));
  m_enable->setExpand(true);
  m_enable->setLarge(true);
  column->addWidget(m_enable);
  column->addSpacing(8);
  m_cancel->setExpand(true);
  column->addWidget(m_cancel);
  setChild(content);

  connect(m_openApp, &Pressable::tapped, this, [this] { m_actions.onOpenLink(); });
  connect(m_copy, &Pressable::tapped, this, [this] { m_actions.onCopySecret(); });
  connect(m_enable, &Pressable::tapped, this, [this] { m_actions.onEnable(); });
  connect(m_cancel, &Pressable::tapped, this, [this] { m_actions.onCancel(); });
  // Six digits are the proof: they go at once, with no button to press.
  connect(m_code, &OneTimeCodeField::codeChanged, this, [this](const QString &typed) {
    // The order matters: onEnable takes no argument, so the owner has to learn the text through
    // onChanged first. With 12345 in the field, typing 6 calls onChanged("123456"), then updates
    // the buttons, then calls onEnable.
    m_actions.onChanged(typed);
    refreshButtons();
    if (typed.size() == OneTimeCodeField::kLength) m_actions.onEnable();
  });
  // Needed for the first state too, as the panel may start busy or with a full code, and neither
  // has touched the buttons yet.
  refreshButtons();
}

void TwoFactorSetupPanel::setBusy(bool busy) {
  m_busy = busy;
  refreshButtons();
}

void TwoFactorSetupPanel::refreshButtons() {
  // Enabling needs a complete code and no request under way; cancelling depends on the busy flag
  // alone. Run this after a change to either input, as the buttons do not watch them.
  m_enable->setTapEnabled(!m_busy && m_code->isComplete());
  m_cancel->setTapEnabled(!m_busy);
}

void TwoFactorSetupPanel::applySecretFont() {
  // The font is derived from the theme afresh on each call, so repeated calls do not pile up
  // changes. The extra letter spacing is absolute, in pixels, and so does not grow with the font.
  QFont font = tabularFiguresFont(theme().font(TextRole::titleMedium));
  font.setLetterSpacing(QFont::AbsoluteSpacing, kSetupSecretSpacing);
  m_secret->setFont(font);
  // Starts from the label's own palette and replaces one role, the one QLabel draws its text with,
  // so the other colours stay.
  QPalette palette = m_secret->palette();
  palette.setColor(QPalette::WindowText, glass().text);
  m_secret->setPalette(palette);
}

// The secret is a plain QLabel with a font and colour set by hand, so they must be set again when
// the theme changes, after the base class has handled the change.
void TwoFactorSetupPanel::kitChanged() {
  GlassSurface::kitChanged();
  applySecretFont();
}
