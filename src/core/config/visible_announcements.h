#pragma once

#include "core/config/remote_config.h"

#include <QList>
#include <QStringList>

// The announcements to show, in their order: every one that cannot be dismissed, and every
// dismissible one whose id is not among `dismissedIds`.
QList<Announcement> visibleAnnouncements(const QList<Announcement> &announcements,
                                         const QStringList &dismissedIds);
