#pragma once

#include "design/kit_widget.h"

#include <QPixmap>

class KitAnimation;

// The kit's page transition, fade-through: the outgoing page fades out, then the incoming one
// fades in while growing slightly, over the palette background. The router lays it over the
// page stack for the length of a push or pop (450 ms) and removes it when `finished` fires.
class RouteTransition : public KitWidget {
  Q_OBJECT
 public:
  RouteTransition(const QPixmap &outgoing, const QPixmap &incoming, QWidget *parent = nullptr);

  void start(int durationMs = tokens::duration::route);
  // 0: only the outgoing page, 1: only the incoming one.
  void setProgress(double t);
  double progress() const;

 signals:
  void finished();

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QPixmap m_outgoing;
  QPixmap m_incoming;
  KitAnimation *m_progress;
};
