#pragma once

#include "design/pressable.h"

#include <functional>

struct GlassPalette;

// A bare icon with a tooltip that can be tapped: the edit and remove actions of a reply.
class ReviewIconButton : public Pressable {
  Q_OBJECT
 public:
  using Colour = std::function<QColor(const GlassPalette &)>;
  ReviewIconButton(const QString &icon, const QString &tooltip, Colour colour,
                   QWidget *parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;

 private:
  QString m_icon;
  Colour m_colour;
};
