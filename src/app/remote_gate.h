#pragma once

#include "core/config/remote_config.h"

#include <QList>
#include <QWidget>

#include <optional>

class AmbientBackground;
class QStackedLayout;
class QVBoxLayout;
class RemoteConfigNotifier;
class StateScope;

// Stands between the app frame and every page: a required update or a maintenance puts its
// own page in front of everything; otherwise a pending update and the visible announcements
// show as banners above the page. The page and its routes stay untouched underneath.
class RemoteGate : public QWidget {
  Q_OBJECT
 public:
  enum class Shown { page, forcedUpdate, maintenance };

  explicit RemoteGate(StateScope &scope, QWidget *parent = nullptr);
  void setChild(QWidget *page);
  QWidget *child() const { return m_child; }

  Shown shown() const { return m_view.shown; }
  // The forced-update or maintenance page while one shows.
  QWidget *statusPage() const { return m_status; }
  // The banners above the page, top to bottom.
  QList<QWidget *> banners() const { return m_banners; }

 private:
  // What the configuration asks the gate to show; rebuilt only when it changes, so a
  // refetch of the same configuration keeps a running update's state.
  struct View {
    Shown shown = Shown::page;
    UpdateInfo update;
    QString maintenanceMessage;
    std::optional<UpdateInfo> pendingUpdate;
    QList<Announcement> announcements;
    friend bool operator==(const View &, const View &) = default;
  };
  View viewFor(const RemoteConfigNotifier &config) const;
  void apply(const View &view);

  StateScope &m_scope;
  QStackedLayout *m_stack;
  QWidget *m_content;
  AmbientBackground *m_bannerArea;
  QVBoxLayout *m_bannerColumn;
  QWidget *m_child = nullptr;
  QWidget *m_status = nullptr;
  QList<QWidget *> m_banners;
  View m_view;
};
