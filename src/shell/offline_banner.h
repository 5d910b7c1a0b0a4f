#pragma once

#include "core/realtime/realtime_status.h"
#include "design/kit_animation.h"
#include "design/kit_widget.h"

#include <optional>

class RealtimeClient;
class Translations;

// An amber strip across the top while the realtime channel is offline; it slides open and
// closed, moving what lies below with it. Connecting and connected show nothing.
class OfflineBanner : public KitWidget {
  Q_OBJECT
 public:
  OfflineBanner(RealtimeClient &realtime, Translations &translations, QWidget *parent = nullptr);

  std::optional<RealtimeStatus> status() const { return m_status; }
  // Whether the strip is shown or opening (its animation may still run).
  bool isOpen() const { return m_open.target() > 0; }
  QString text() const;
  // The height of the open strip.
  int openHeight() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void kitChanged() override;

 private:
  void setStatus(RealtimeStatus status);

  Translations &m_translations;
  std::optional<RealtimeStatus> m_status;
  KitAnimation m_open;
};
