#pragma once

#include "design/pressable.h"

// A circular icon button with a tooltip; flat inside a glass bar, glass elsewhere.
class GlassIconButton : public Pressable {
  Q_OBJECT
 public:
  explicit GlassIconButton(const QString &icon, const QString &tooltip, QWidget *parent = nullptr,
                           int size = tokens::size::iconButton);

  void setIcon(const QString &icon);
  // For icons that point along the reading direction (back, forward): drawn mirrored when
  // the text reads from right to left.
  void setMirroredRightToLeft(bool mirrored);
  void setTooltipText(const QString &tooltip);
  // The icon in a colour of the palette in force instead of the text (the accent text inside
  // a glass bar).
  void setIconColour(QColor GlassPalette::*token);
  QColor iconColour() const;
  QSize sizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  QRectF pressArea() const override;

 private:
  QString m_icon;
  int m_size;
  bool m_mirroredRightToLeft = false;
  QColor GlassPalette::*m_iconColour = nullptr;
};
