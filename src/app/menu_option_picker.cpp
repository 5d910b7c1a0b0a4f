/*
 * Shows the options as a checkable popup menu and suspends until it closes. The chosen index
 * travels in the action's data to a shared result, which stays empty when the menu is dismissed,
 * so the caller gets nullopt.
 */
#include "app/menu_option_picker.h"

#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <memory>

QCoro::Task<std::optional<int>> MenuOptionPicker::pick(QWidget *context, QString title,
                                                       QStringList options, int selected) {
  if (!context) co_return std::nullopt;
  auto *menu = new QMenu(context);
  menu->setTitle(title);
  menu->setToolTip(title);
  auto *group = new QActionGroup(menu);
  for (qsizetype i = 0; i < options.size(); ++i) {
    QAction *action = menu->addAction(options[i]);
    action->setCheckable(true);
    // An index outside the list, such as -1, leaves every option unchecked.
    action->setChecked(i == selected);
    action->setData(int(i));
    group->addAction(action);
  }
  // Shared, because the connection's copy lives as long as the menu, which may outlast this
  // coroutine's frame.
  auto picked = std::make_shared<std::optional<int>>();
  QObject::connect(menu, &QMenu::triggered, menu,
                   [picked](QAction *action) { *picked = action->data().toInt(); });
  // The menu is a child of `context` and may be deleted with it during the waits.
  const QPointer<QMenu> shown(menu);
  menu->popup(context->mapToGlobal(QPoint(0, context->height())));
  co_await qCoro(menu, &QMenu::aboutToHide);
  // The menu hides before it reports the pick; give the report its turn.
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  if (shown) shown->deleteLater();
  co_return *picked;
}
