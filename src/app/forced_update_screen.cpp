/*
 * Builds the page for a required update and keeps it in step with the update action. A tap on the
 * button runs the action; each change the action reports comes back through refresh, which copies
 * its state to the button and the panel. A language change goes through retranslate, which renews
 * the texts and ends in refresh.
 */
#include "app/forced_update_screen.h"

#include "app/status_page.h"
#include "app/update_action.h"
#include "app/update_panel.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/glass_button.h"

#include <QVBoxLayout>

ForcedUpdateScreen::ForcedUpdateScreen(StateScope &scope, UpdateInfo update, QWidget *parent)
    : QWidget(parent),
      m_translations(scope.read<Translations>()),
      m_update(std::move(update)),
      m_action(new UpdateAction(scope.read<Updater>(), m_update, this)),
      m_button(new GlassButton({}, GlassButtonVariant::primary)),
      m_panel(new UpdatePanel(m_translations, Qt::AlignHCenter)) {
  m_button->setExpand(true);
  m_button->setLarge(true);
  auto *action = new QWidget;
  auto *column = new QVBoxLayout(action);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_button);
  column->addWidget(m_panel);
  m_page = new StatusPage(QStringLiteral("system_update_rounded"), action);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_page);

  connect(m_button, &Pressable::tapped, m_action, [action = m_action] { action->run(); });
  connect(m_action, &UpdateAction::changed, this, [this] { refresh(); });
  connect(&m_translations, &Translations::changed, this, [this] { retranslate(); });
  // The button was built without a label and the page without texts; this fills both, and through
  // refresh the icon and the panel's state.
  retranslate();
}

void ForcedUpdateScreen::retranslate() {
  m_page->setTitle(m_translations.text(TextKey(u"remote.update_title")));
  // The update's own message wins; the translated text only fills in for an empty one.
  m_page->setBody(m_update.message.isEmpty() ? m_translations.text(TextKey(u"remote.update_body"))
                                             : m_update.message);
  m_button->setLabel(m_translations.text(TextKey(u"remote.update_action")));
  refresh();
}

void ForcedUpdateScreen::refresh() {
  m_button->setIcon(m_action->icon());
  m_button->setTapEnabled(m_action->canRun());
  m_panel->setState(m_action->route(), m_action->hasFailed());
}
