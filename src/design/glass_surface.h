#pragma once

#include "design/backdrop_readback.h"
#include "design/glass_painter.h"
#include "design/kit_widget.h"

#include <QPointer>

// The rounded glass panel: translucent fill with a top sheen, a fading hairline, an optional
// frosted backdrop and soft shadows, all at the glass level in force. The widget's bounds
// include the room its shadows take; the panel and the child sit inside it.
class GlassSurface : public KitWidget {
  Q_OBJECT
 public:
  explicit GlassSurface(GlassStyle style = {}, QWidget *parent = nullptr);

  const GlassStyle &glassStyle() const { return m_style; }
  void setGlassStyle(const GlassStyle &style);

  // The content, laid out inside the padding.
  void setChild(QWidget *child);
  // Frost this layer (a page under a sheet, content under a bar) instead of the ambient
  // background; it must not contain the surface.
  void setBackdropLayer(QWidget *layer);

  // Where the panel itself lies inside the widget.
  QRectF panelRect() const;
  // Room kept for the shadows of `style`.
  static QMarginsF shadowRoomFor(const GlassStyle &style);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  void updateMargins();

  GlassStyle m_style;
  QPointer<QWidget> m_layer;
  BackdropReadback m_readback;
  bool m_painted = false;
};

// Whether `widget` lies inside a glass panel (a sheet, a card), rather than on the page.
bool liesOnGlassSurface(const QWidget *widget);
