/*
 * Lets the user turn two-factor off with a password and a code. The panel sends no request itself:
 * each edit goes to the owner through onChanged, a tap calls onDisable, and the owner answers with
 * setBusy. The button follows from the two fields and the busy flag.
 */
#include "features/security/two_factor_disable_panel.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/kit_text.h"
#include "features/security/one_time_code_field.h"
#include "features/security/security_card_style.h"

#include <QLineEdit>
#include <QVBoxLayout>

TwoFactorDisablePanel::TwoFactorDisablePanel(const QString &password, const QString &code,
                                             bool busy, Actions actions,
                                             const Translations &translations, QWidget *parent)
    : GlassSurface(securityCardStyle(), parent),
      m_actions(std::move(actions)),
      m_busy(busy),
      m_password(new GlassTextField(translations.text(TextKey(u"security.password_to_disable")),
                                    QStringLiteral("lock_rounded"))),
      m_code(new OneTimeCodeField(translations.text(TextKey(u"security.code_to_disable")))),
      m_disable(new GlassButton(translations.text(TextKey(u"security.disable")),
                                GlassButtonVariant::danger)) {
  setObjectName(QStringLiteral("twoFactorDisablePanel"));
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new KitText(translations.text(TextKey(u"security.disable_title")),
                                KitTextStyle::of(TextRole::titleMedium).lines(2)));
  column->addSpacing(4);
  column->addWidget(new KitText(translations.text(TextKey(u"security.disable_body")),
                                KitTextStyle::of(TextRole::bodyMedium).secondary().lines(6)));
  column->addSpacing(16);
  // SecurityScreen finds the field by this name to return the focus after a rebuild.
  m_password->setObjectName(QStringLiteral("disablePassword"));
  m_password->setObscure(true);
  m_password->setText(password);
  column->addWidget(m_password);
  column->addSpacing(16);
  column->addWidget(new KitText(translations.text(TextKey(u"security.code_to_disable")),
                                KitTextStyle::of(TextRole::bodySmall).secondary().lines(2)));
  column->addSpacing(8);
  m_code->setText(code);
  column->addWidget(m_code);
  column->addSpacing(20);
  m_disable->setIcon(QStringLiteral("remove_moderator_rounded"));
  m_disable->setExpand(true);
  column->addWidget(m_disable);
  setChild(content);

  // Connected after both texts were filled in, so construction doesn't call back into the owner.
  connect(m_password->input(), &QLineEdit::textChanged, this, [this] { changed(); });
  // The keyboard's next step is the code.
  connect(m_password, &GlassTextField::submitted, this, [this] { m_code->setFocus(); });
  connect(m_code, &OneTimeCodeField::codeChanged, this, [this] { changed(); });
  // Both actions must be set by the owner, since calling an empty std::function throws.
  connect(m_disable, &Pressable::tapped, this, [this] { m_actions.onDisable(); });
  // Restored texts may already be complete, so the button's first state is computed here.
  refreshButton();
}

void TwoFactorDisablePanel::setBusy(bool busy) {
  m_busy = busy;
  refreshButton();
}

// Passes both values on each change, so the owner can store them as a pair without asking which
// field was edited.
void TwoFactorDisablePanel::changed() {
  m_actions.onChanged(m_password->text(), m_code->text());
  refreshButton();
}

void TwoFactorDisablePanel::refreshButton() {
  // The password needs just one character, blanks included, while the code must be complete. A
  // running request blocks the button whatever the fields hold.
  m_disable->setTapEnabled(!m_busy && !m_password->text().isEmpty() && m_code->isComplete());
}
