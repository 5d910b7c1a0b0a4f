/*
 * Builds a banner for one announcement: a tinted glass panel with an icon, the title above the
 * body and, if it may be dismissed, a close button. The level of the announcement decides both the
 * icon and the colour. A tap on the button hands the announcement to RemoteConfigNotifier; nothing
 * here hides the banner itself.
 */
#include "app/announcement_banner.h"

#include "app/gate_style.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "design/themed_label.h"
#include "features/auth_screens/sign_in_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr double kBannerPadding = 12;
constexpr int kCloseSize = 48;

ThemedLabel *bannerText(const QString &text, TextRole role, int weight, TextColour colour) {
  auto *label = new ThemedLabel(text, role, std::move(colour));
  label->setRole(role, 0, weight);
  label->setWordWrap(true);
  // Shows the announcement's text literally, where a label left to itself would render anything
  // that looks like rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}
}  // namespace

// The labels are built from m_announcement, not from the moved-from parameter, so that member has
// to be declared before them: members are initialised in declaration order.
AnnouncementBanner::AnnouncementBanner(StateScope &scope, Announcement announcement,
                                       QWidget *parent)
    : KitWidget(parent),
      m_translations(scope.read<Translations>()),
      m_announcement(std::move(announcement)),
      m_title(bannerText(m_announcement.title, TextRole::bodyLarge, 600, &GlassPalette::text)),
      m_body(bannerText(m_announcement.body, TextRole::bodyMedium, 0, &GlassPalette::textMuted)) {
  const QColor colour = gate_style::levelColour(m_announcement.level);
  GlassStyle style = gate_style::panelStyle(colour);
  // The right side gets half the padding, 6 instead of 12.
  style.padding = QMarginsF(kBannerPadding, kBannerPadding, kBannerPadding / 2, kBannerPadding);
  auto *surface = new GlassSurface(style);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(surface);

  auto *content = new QWidget;
  auto *row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addWidget(
      new SignInIcon(gate_style::levelIcon(m_announcement.level), gate_style::kBannerIconSize,
                     [colour](const GlassPalette &) { return colour; }),
      0, Qt::AlignTop);
  auto *column = new QVBoxLayout;
  column->setSpacing(2);
  column->addWidget(m_title);
  column->addWidget(m_body);
  m_body->setVisible(!m_announcement.body.isEmpty());
  row->addLayout(column, 1);
  if (m_announcement.dismissible) {
    m_close =
        new GlassIconButton(QStringLiteral("close_rounded"),
                            m_translations.text(TextKey(u"remote.dismiss")), nullptr, kCloseSize);
    row->addWidget(m_close, 0, Qt::AlignTop);
    RemoteConfigNotifier &config = scope.read<RemoteConfigNotifier>();
    // The handler keeps its own copy of the announcement but only a reference to the notifier,
    // which therefore has to outlive the banner.
    const Announcement dismissed = m_announcement;
    connect(m_close, &Pressable::tapped, this,
            [&config, dismissed] { config.dismissAnnouncement(dismissed); });
    // Connected only where the button exists, since the handler uses m_close unchecked. Title and
    // body come from the announcement and stay as they are when the language changes.
    connect(&m_translations, &Translations::changed, this,
            [this] { m_close->setTooltipText(m_translations.text(TextKey(u"remote.dismiss"))); });
  }
  surface->setChild(content);
}
