#include "app/client_start.h"

#include "app/app_root.h"
#include "app/client_theme.h"
#include "app/first_paint.h"
#include "app/session_bus_guard.h"
#include "app/start_heap.h"
#include "app/toolkit_translator.h"
#include "app/window_setup.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/storage/preferences_store.h"
#include "core/storage/theme_mode_notifier.h"
#include "design/ambient_background.h"
#include "design/app_fonts.h"
#include "design/app_frame.h"
#include "design/kit_context.h"
#include "design/kit_scroll_style.h"
#include "design/prepared_backdrop.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

void prepareApplication() {
  // The heap the start grows into is brought in while the application object is made.
  static const std::shared_future<void> heap = prepareStartHeap();
  // Fontconfig reads the system's configuration while the application object is made.
  prepareAppFonts();
  keepSessionBusFromAutolaunching();
  QApplication::setOrganizationName(QStringLiteral("Zelpo"));
  QApplication::setApplicationName(QStringLiteral("Zelpo"));
  QApplication::setApplicationVersion(QStringLiteral(ZELPO_VERSION));
}

ClientStart::ClientStart() : ClientStart([](StateScope &) {}) {}

ClientStart::ClientStart(const std::function<void(StateScope &)> &prepare) {
  startRegisteringAppFonts();
  prepare(m_scope);
  m_scope.read<PreferencesStore>();
  // The translation layer reads the saved locale before anything is shown; the fonts'
  // fallbacks follow its language.
  Translations &translations = m_scope.read<Translations>();
  // The network stack is set up once the first frame is on the screen.
  RemoteConfigNotifier &config = m_scope.read<RemoteConfigNotifier>();
  config.holdFetches();
  // The sign-in page's backdrop is worked out beside the rest of the start.
  const OpeningWindow opening = openingWindow();
  const GlassPalette palette = GlassPalette::fromSeed(
      brightnessFor(m_scope.read<ThemeModeNotifier>().value()), themeSeed(config.value()));
  auto backdrop = std::make_unique<PreparedBackdrop>(
      AmbientBackground::keyFor(opening.size, palette), opening.size * opening.dpr, opening.dpr);
  if (registerAppFonts(translations.locale())) QApplication::setFont(QFont(kAppFontFamily));
  m_toolkitTranslator = std::make_unique<ToolkitTranslator>(translations);
  useKitScrollBars();
  m_root = std::make_unique<AppRoot>(m_scope);
  m_root->frame().kit().ambientCache().adopt(std::move(backdrop));
  afterFirstPaint(*m_root, [&config] { config.releaseFetches(); });
  configureWindow(*m_root);
  // The window comes up while the root goes on building.
  AppRoot *root = m_root.get();
  QTimer::singleShot(0, root, [root] { showAndFocusWindow(*root); });
}

ClientStart::~ClientStart() = default;
