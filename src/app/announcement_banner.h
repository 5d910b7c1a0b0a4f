#pragma once

#include "core/config/remote_config.h"
#include "design/kit_widget.h"

class GlassIconButton;
class QLabel;
class StateScope;
class Translations;

// One announcement of the server above the page, with a close button when it may be
// dismissed.
class AnnouncementBanner : public KitWidget {
  Q_OBJECT
 public:
  AnnouncementBanner(StateScope &scope, Announcement announcement, QWidget *parent = nullptr);

  const Announcement &announcement() const { return m_announcement; }
  // None when the announcement cannot be dismissed.
  GlassIconButton *closeButton() const { return m_close; }

 private:
  const Translations &m_translations;
  Announcement m_announcement;
  QLabel *m_title;
  QLabel *m_body;
  GlassIconButton *m_close = nullptr;
};
