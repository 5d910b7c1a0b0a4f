#pragma once

#include "design/backdrop_readback.h"
#include "design/kit_widget.h"

#include <QPointer>

// The frosted fill behind a pinned header or section bar: strong glass over a blur of the
// content under it (solid at solid quality), with a hairline at the bottom. It takes no input.
class HeaderBackdrop : public KitWidget {
  Q_OBJECT
 public:
  explicit HeaderBackdrop(QWidget *parent = nullptr);

  // The scrolling content the backdrop frosts.
  void setContentLayer(QWidget *layer) { m_layer = layer; }
  void setOpacity(double opacity);
  double opacity() const { return m_opacity; }
  // The blur sigma in force: 24, 12 at reduced quality, 0 at solid.
  double blurSigma() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QPointer<QWidget> m_layer;
  BackdropReadback m_readback;
  double m_opacity = 0;
};
