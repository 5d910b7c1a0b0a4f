/*
 * Builds the maintenance page around a retry button. A tap asks the configuration notifier to
 * refresh; the screen does not act on the result itself, and RemoteGate replaces it when the new
 * configuration calls for that. Texts are set again on each language change.
 */
#include "app/maintenance_screen.h"

#include "app/status_page.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_button.h"

#include <QVBoxLayout>

MaintenanceScreen::MaintenanceScreen(StateScope &scope, QString message, QWidget *parent)
    : QWidget(parent),
      m_translations(scope.read<Translations>()),
      m_message(std::move(message)),
      m_retry(new GlassButton({}, GlassButtonVariant::glass)) {
  m_retry->setIcon(QStringLiteral("refresh_rounded"));
  m_retry->setExpand(true);
  m_page = new StatusPage(QStringLiteral("construction_rounded"), m_retry);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_page);

  RemoteConfigNotifier &config = scope.read<RemoteConfigNotifier>();
  // The notifier is captured by reference and must outlive this screen; the connection itself ends
  // with the screen.
  connect(m_retry, &Pressable::tapped, this, [&config] { config.refresh(); });
  connect(&m_translations, &Translations::changed, this, [this] { retranslate(); });
  retranslate();
}

void MaintenanceScreen::retranslate() {
  m_page->setTitle(m_translations.text(TextKey(u"remote.maintenance_title")));
  // An empty message falls back to the translated text.
  m_page->setBody(m_message.isEmpty() ? m_translations.text(TextKey(u"remote.maintenance_body"))
                                      : m_message);
  m_retry->setLabel(m_translations.text(TextKey(u"remote.retry")));
}
