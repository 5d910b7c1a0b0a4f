#pragma once

#include "core/config/remote_config.h"
#include "core/config/update_check.h"

#include <QObject>

#include <QCoro/QCoroTask>

// One update run as the forced-update page and the banner offer it: busy while it runs,
// failed when the last run gave false.
class UpdateAction : public QObject {
  Q_OBJECT
 public:
  UpdateAction(Updater &updater, UpdateInfo update, QObject *parent = nullptr);

  UpdateRoute route() const { return chooseUpdateRoute(m_updater.config(), m_update); }
  bool isBusy() const { return m_busy; }
  bool hasFailed() const { return m_failed; }
  // The button is enabled exactly then.
  bool canRun() const { return !m_busy && route() != UpdateRoute::none; }
  // The button's icon: a download for the in-app route, a new window otherwise.
  QString icon() const;

  QCoro::Task<> run();

 signals:
  void changed();

 private:
  Updater &m_updater;
  UpdateInfo m_update;
  bool m_busy = false;
  bool m_failed = false;
};
