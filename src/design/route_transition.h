#pragma once

#include "design/kit_widget.h"

#include <QPixmap>
#include <QPointer>

class KitAnimation;

// The kit's page transition, fade-through: the outgoing page fades out, then the incoming one
// fades in while growing slightly, over the palette background. The router lays it over the
// page stack for the length of a push or pop (450 ms) and removes it when `finished` fires.
// The two pages never show at once, so only one picture is held at a time: the incoming page
// is grabbed when the outgoing one has faded out and its picture is let go.
class RouteTransition : public KitWidget {
  Q_OBJECT
 public:
  RouteTransition(const QPixmap &outgoing, QWidget *incoming, QWidget *parent = nullptr);

  void start(int durationMs = tokens::duration::route);
  // 0: only the outgoing page, 1: only the incoming one.
  void setProgress(double t);
  double progress() const;

 signals:
  void finished();

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void follow(double t);

  QPixmap m_outgoing;
  QPointer<QWidget> m_page;
  QPixmap m_incoming;
  KitAnimation *m_progress;
};
