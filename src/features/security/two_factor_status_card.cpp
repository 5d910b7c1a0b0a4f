/*
 * Picks the icon, its colour and the value text from the enabled flag and shows them in a single
 * row, under the same title and explanation in both states. Everything is settled in the
 * constructor and there is no setter, so a new state or language needs a new card.
 */
#include "features/security/two_factor_status_card.h"

#include "core/i18n/translations.h"
#include "design/design_tokens.h"
#include "design/settings_row.h"

#include <QVBoxLayout>

TwoFactorStatusCard::TwoFactorStatusCard(bool enabled, const QColor &offColour,
                                         const Translations &translations, QWidget *parent)
    : QWidget(parent), m_enabled(enabled) {
  setObjectName(QStringLiteral("twoFactorStatusCard"));
  SettingsRow::Fields fields;
  fields.icon =
      enabled ? QStringLiteral("verified_user_rounded") : QStringLiteral("shield_outlined");
  fields.title = translations.text(TextKey(u"security.status"));
  fields.iconColor = enabled ? QColor::fromRgba(tokens::colour::success) : offColour;
  fields.value = enabled ? translations.text(TextKey(u"security.on"))
                         : translations.text(TextKey(u"security.off"));
  // No arrow, as nothing here connects the row to an action.
  fields.chevron = false;
  m_row = new SettingsRow(std::move(fields));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new SettingsSection(std::nullopt, {m_row},
                                        translations.text(TextKey(u"security.body")), this));
}
