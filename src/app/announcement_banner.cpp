#include "app/announcement_banner.h"

#include "app/gate_style.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/banner_layout.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "design/themed_label.h"
#include "features/auth_screens/sign_in_icon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kBannerPadding = 12;
constexpr int kBannerGap = 12;
constexpr int kCloseSize = 48;

ThemedLabel *bannerText(const QString &text, TextRole role, int weight, TextColour colour) {
  auto *label = new ThemedLabel(text, role, std::move(colour));
  label->setRole(role, 0, weight);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  return label;
}
}  // namespace

AnnouncementBanner::AnnouncementBanner(StateScope &scope, Announcement announcement,
                                       QWidget *parent)
    : KitWidget(parent),
      m_translations(scope.read<Translations>()),
      m_announcement(std::move(announcement)),
      m_title(bannerText(m_announcement.title, TextRole::bodyLarge, 600, &GlassPalette::text)),
      m_body(bannerText(m_announcement.body, TextRole::bodyMedium, 0, &GlassPalette::textMuted)) {
  const QColor colour = gate_style::levelColour(m_announcement.level);
  auto *surface = new GlassSurface(gate_style::panelStyle(colour));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(surface);

  auto *content = new QWidget;
  auto *row = new BannerLayout(kBannerGap, kBannerGap, kBannerGap, content);
  // The close button's own room stands in for the padding at the end.
  row->setContentsMargins(kBannerPadding, kBannerPadding,
                          m_announcement.dismissible ? kBannerPadding / 2 : kBannerPadding,
                          kBannerPadding);
  row->setMark(new SignInIcon(gate_style::levelIcon(m_announcement.level),
                              gate_style::kBannerIconSize,
                              [colour](const GlassPalette &) { return colour; }));
  auto *text = new QWidget;
  auto *column = new QVBoxLayout(text);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(m_title);
  column->addWidget(m_body);
  m_body->setVisible(!m_announcement.body.isEmpty());
  row->setText(text);
  if (m_announcement.dismissible) {
    m_close =
        new GlassIconButton(QStringLiteral("close_rounded"),
                            m_translations.text(TextKey(u"remote.dismiss")), nullptr, kCloseSize);
    row->addAction(m_close);
    RemoteConfigNotifier &config = scope.read<RemoteConfigNotifier>();
    const Announcement dismissed = m_announcement;
    connect(m_close, &Pressable::tapped, this,
            [&config, dismissed] { config.dismissAnnouncement(dismissed); });
    connect(&m_translations, &Translations::changed, this,
            [this] { m_close->setTooltipText(m_translations.text(TextKey(u"remote.dismiss"))); });
  }
  surface->setChild(content);
}
