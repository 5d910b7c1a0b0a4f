/*
 * Builds a centred column of avatar, name, e-mail and two badges from the fields given at
 * construction. The texts are set once there and no setter replaces them, so showing another user
 * takes a new card. Fonts and colours are applied separately in kitChanged(), which the
 * constructor calls once and which can run again without touching the layout.
 */
#include "features/profile/profile_user_card.h"

#include "design/flow_layout.h"
#include "design/pill_badge.h"
#include "features/profile/profile_avatar.h"
#include "features/profile/profile_colours.h"
#include "features/profile/user_initials.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Distance from the circle itself, not from the avatar widget: with 5 of room below the circle 7
// is added, with 12 or more nothing.
constexpr int kNameBelowAvatar = 12;
constexpr int kEmailBelowName = 2;
constexpr int kBadgesBelowEmail = 12;
constexpr int kBadgeGap = 8;

// Plain text keeps a name or address that looks like markup from being rendered as such.
QLabel *centredLabel(const QString &text) {
  auto *label = new QLabel(text);
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}
}  // namespace

ProfileUserCard::ProfileUserCard(Fields fields, QWidget *parent)
    : KitWidget(parent),
      m_avatar(new ProfileAvatar(userInitials(fields.name))),
      m_name(centredLabel(fields.name)),
      m_email(centredLabel(fields.email)),
      m_role(new PillBadge(fields.role, &GlassPalette::accent)),
      m_company(new PillBadge(fields.company, QColor::fromRgba(profile_colours::info))) {
  setObjectName(QStringLiteral("profileUserCard"));
  m_name->setObjectName(QStringLiteral("profileName"));
  m_email->setObjectName(QStringLiteral("profileEmail"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_avatar, 0, Qt::AlignHCenter);
  // The glow's room around the circle counts towards the gap below it.
  column->addSpacing(std::max(0, kNameBelowAvatar - m_avatar->roomBelow()));
  column->addWidget(m_name);
  column->addSpacing(kEmailBelowName);
  column->addWidget(m_email);
  column->addSpacing(kBadgesBelowEmail);
  auto *badges = new QWidget;
  auto *flow = new FlowLayout(kBadgeGap, kBadgeGap, badges);
  flow->setCentred(true);
  flow->addWidget(m_role);
  flow->addWidget(m_company);
  column->addWidget(badges);
  kitChanged();
}

// The company badge is left out because its colour is a constant chosen at construction.
void ProfileUserCard::kitChanged() {
  m_name->setFont(theme().font(TextRole::titleLarge, 0, 600));
  QPalette namePalette = m_name->palette();
  namePalette.setColor(QPalette::WindowText, glass().text);
  m_name->setPalette(namePalette);
  m_email->setFont(theme().style(TextRole::bodyMedium).font);
  QPalette emailPalette = m_email->palette();
  emailPalette.setColor(QPalette::WindowText, glass().textSecondary);
  m_email->setPalette(emailPalette);
  m_role->setColour(glass().accent);
  KitWidget::kitChanged();
}
