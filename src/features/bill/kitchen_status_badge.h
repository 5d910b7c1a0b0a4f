#pragma once

#include "design/pressable.h"

class PillBadge;
class Translations;

// The preparation state of a bill line as a pill: preparing, ready to serve, or queued. A
// servable pill is tapped to hand the line out; any other pill takes no tap.
class KitchenStatusBadge : public Pressable {
  Q_OBJECT
 public:
  KitchenStatusBadge(const Translations &translations, const QString &prepStatus, bool servable,
                     QWidget *parent = nullptr);

  PillBadge *pill() const { return m_pill; }

 private:
  PillBadge *m_pill;
};
