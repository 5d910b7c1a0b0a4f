#pragma once

#include "design/kit_widget.h"

#include <functional>

struct GlassPalette;

// One icon in a colour of the palette in force (or a colour worked out from it).
class ReviewIcon : public KitWidget {
  Q_OBJECT
 public:
  using Colour = std::function<QColor(const GlassPalette &)>;
  ReviewIcon(const QString &icon, int size, Colour colour, QWidget *parent = nullptr);
  QSize sizeHint() const override { return {m_size, m_size}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString m_icon;
  int m_size;
  Colour m_colour;
};
