/*
 * Nests an ambient background, a content widget and a column layout in the given page, with an
 * offline strip as the column's first item.
 */
#include "shell/pushed_page_frame.h"

#include "core/i18n/translations.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "design/ambient_background.h"
#include "shell/offline_banner.h"

#include <QVBoxLayout>

QVBoxLayout *framePushedPage(QWidget *page, StateScope &scope) {
  // The page must not have a layout yet, as Qt refuses a second one.
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *background = new AmbientBackground;
  auto *content = new QWidget;
  background->setChild(content);
  outer->addWidget(background);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  // Without spacing, a closed strip leaves no gap.
  column->setSpacing(0);
  column->addWidget(new OfflineBanner(scope.read<RealtimeClient>(), scope.read<Translations>()));
  return column;
}
