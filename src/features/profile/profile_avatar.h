#pragma once

#include "design/kit_widget.h"

// The user's round avatar: the initials on a diagonal accent gradient with a soft accent glow.
// The widget keeps room around the circle for the glow.
class ProfileAvatar : public KitWidget {
  Q_OBJECT
 public:
  explicit ProfileAvatar(const QString &initials, QWidget *parent = nullptr);

  const QString &initials() const { return m_initials; }
  // The circle inside the widget.
  QRectF circle() const;
  // Room kept under the circle for the glow.
  int roomBelow() const;
  // The gradient's two ends: the accent, and the accent mixed a quarter towards black.
  QColor gradientStart() const;
  QColor gradientEnd() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_initials;
};
