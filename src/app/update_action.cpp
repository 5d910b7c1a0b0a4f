/*
 * Runs one update at a time and emits changed() before and after it, so listeners can read the new
 * state.
 */
#include "app/update_action.h"

#include <QPointer>

UpdateAction::UpdateAction(Updater &updater, UpdateInfo update, QObject *parent)
    : QObject(parent), m_updater(updater), m_update(std::move(update)) {}

QString UpdateAction::icon() const {
  return route() == UpdateRoute::inApp ? QStringLiteral("download_rounded")
                                       : QStringLiteral("open_in_new_rounded");
}

QCoro::Task<> UpdateAction::run() {
  if (!canRun()) co_return;
  m_busy = true;
  emit changed();
  // The object may be deleted while the update runs; this is checked before a member is touched
  // again.
  const QPointer<UpdateAction> alive(this);
  Updater &updater = m_updater;
  const bool started = co_await runUpdate(updater.config(), m_update);
  if (!alive) co_return;
  m_busy = false;
  m_failed = !started;
  emit changed();
}
