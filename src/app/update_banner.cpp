/*
 * Lays out the update offer as a glass strip with an icon, title, details, status panel and two
 * buttons, and wires it to the action and the config notifier. Texts flow through retranslate(),
 * which ends in refresh(); state flows from the action's changed signal straight into refresh().
 * Neither keeps a copy of the action's state, so the button and panel are derived from it anew
 * each time.
 */
#include "app/update_banner.h"

#include "app/clamped_text.h"
#include "app/gate_style.h"
#include "app/update_action.h"
#include "app/update_panel.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/themed_label.h"
#include "features/auth_screens/sign_in_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kDetailLines = 2;
constexpr double kUpdateBannerPadding = 12;
}  // namespace

// `m_update` takes over the argument first, and the action then gets its value from the member,
// because `update` has been moved from by that point. Title and button labels start empty and are
// filled by retranslate() below.
UpdateBanner::UpdateBanner(StateScope &scope, UpdateInfo update, QWidget *parent)
    : KitWidget(parent),
      m_translations(scope.read<Translations>()),
      m_config(scope.read<RemoteConfigNotifier>()),
      m_update(std::move(update)),
      m_action(new UpdateAction(scope.read<Updater>(), m_update, this)),
      m_title(new ThemedLabel({}, TextRole::bodyLarge, &GlassPalette::text)),
      m_details(new ClampedText(kDetailLines)),
      m_panel(new UpdatePanel(m_translations, Qt::AlignLeading)),
      m_later(new GlassButton({}, GlassButtonVariant::glass)),
      m_button(new GlassButton({}, GlassButtonVariant::primary)) {
  const QColor info = QColor::fromRgba(gate_style::kInfoColour);
  GlassStyle style = gate_style::panelStyle(info);
  style.padding = QMarginsF(kUpdateBannerPadding, kUpdateBannerPadding, kUpdateBannerPadding,
                            kUpdateBannerPadding);
  auto *surface = new GlassSurface(style);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(surface);

  auto *content = new QWidget;
  auto *row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addWidget(
      new SignInIcon(QStringLiteral("system_update_rounded"), gate_style::kBannerIconSize,
                     [info](const GlassPalette &) { return info; }),
      0, Qt::AlignTop);
  auto *column = new QVBoxLayout;
  column->setSpacing(0);
  m_title->setRole(TextRole::bodyLarge, 0, 600);
  m_title->setWordWrap(true);
  m_title->setTextFormat(Qt::PlainText);
  column->addWidget(m_title);
  column->addWidget(m_details);
  column->addWidget(m_panel);
  column->addSpacing(8);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  buttons->addWidget(m_later);
  buttons->addWidget(m_button);
  column->addLayout(buttons);
  row->addLayout(column, 1);
  surface->setChild(content);

  // Notes first; the message stands in when there are none.
  m_details->setText(m_update.notes.isEmpty() ? m_update.message : m_update.notes);
  // With neither notes nor a message the label is hidden, so it takes no room between title and
  // panel.
  m_details->setVisible(!m_details->text().isEmpty());

  // Capturing this local reference binds the lambda to the notifier itself, so it stays valid
  // after the constructor returns. The version is captured by copy.
  RemoteConfigNotifier &config = m_config;
  const QString version = m_update.latest;
  connect(m_later, &Pressable::tapped, this, [&config, version] { config.snoozeUpdate(version); });
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
  // handle, and the outcome arrives through UpdateAction::changed.
  connect(m_button, &Pressable::tapped, m_action, [action = m_action] { action->run(); });
  connect(m_action, &UpdateAction::changed, this, [this] { refresh(); });
  connect(&m_translations, &Translations::changed, this, [this] { retranslate(); });
  retranslate();
  // Virtual calls made while the base class is constructed do not reach this class's override, so
  // the details get their first font and colour here.
  kitChanged();
}

QString UpdateBanner::title() const {
  return m_title->text();
}

void UpdateBanner::retranslate() {
  m_title->setText(m_translations.text(TextKey(u"remote.update_available"),
                                       {{QStringLiteral("version"), m_update.latest}}));
  m_later->setLabel(m_translations.text(TextKey(u"remote.later")));
  m_button->setLabel(m_translations.text(TextKey(u"remote.update_action")));
  refresh();
}

// During a run canRun() is false and the button is disabled. After a failed run it is enabled
// again, if a route still exists, and the panel shows the failure line, so the user can try once
// more.
void UpdateBanner::refresh() {
  m_button->setIcon(m_action->icon());
  m_button->setTapEnabled(m_action->canRun());
  m_panel->setState(m_action->route(), m_action->hasFailed());
}

// The details label is given its font and colour from here, so both must be set again on every
// change of theme.
void UpdateBanner::kitChanged() {
  m_details->setStyle(theme().font(TextRole::bodyMedium), glass().textMuted);
  KitWidget::kitChanged();
}
