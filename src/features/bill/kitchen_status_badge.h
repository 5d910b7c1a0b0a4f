#pragma once

#include "design/pill_badge.h"

class Translations;

// The preparation state of a bill line as a pill: preparing, ready to serve, or queued.
class KitchenStatusBadge : public PillBadge {
  Q_OBJECT
 public:
  KitchenStatusBadge(const Translations &translations, const QString &prepStatus,
                     QWidget *parent = nullptr);
};
