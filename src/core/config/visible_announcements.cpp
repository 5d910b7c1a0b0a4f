/*
 * Filters announcements in one pass; `dismissible` is tested first, so a stored id has no effect
 * on one that cannot be dismissed.
 */
#include "core/config/visible_announcements.h"

QList<Announcement> visibleAnnouncements(const QList<Announcement> &announcements,
                                         const QStringList &dismissedIds) {
  QList<Announcement> visible;
  for (const Announcement &announcement : announcements) {
    if (!announcement.dismissible || !dismissedIds.contains(announcement.id))
      visible.append(announcement);
  }
  return visible;
}
