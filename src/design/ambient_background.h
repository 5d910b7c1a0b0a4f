#pragma once

#include "design/ambient_image_cache.h"
#include "design/ambient_key.h"
#include "design/backdrop_readback.h"
#include "design/glass_painter.h"
#include "design/kit_widget.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QTimer>

#include <memory>

// The warm backdrop behind a page: the palette background with three soft colour blobs,
// painted at half resolution once per size and palette and shared through the client's cache.
// Glass panels above it read a blurred copy of it, so their frost costs no per-frame blur.
class AmbientBackground : public KitWidget {
  Q_OBJECT
 public:
  explicit AmbientBackground(QWidget *parent = nullptr);

  // The page content, laid over the backdrop.
  void setChild(QWidget *child);

  const AmbientKey &key() const { return m_key; }
  const QImage &image() const { return m_image; }

  // The backdrop under `rect` of `panel`, blurred with `sigma` logical pixels.
  Backdrop backdropFor(const QWidget *panel, const QRectF &rect, double sigma);

  // The nearest ancestor of `widget` that is an ambient background, if any.
  static AmbientBackground *behind(const QWidget *widget);

  static AmbientKey keyFor(const QSize &area, const GlassPalette &palette);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  void refresh();
  // The full-size copy of the backdrop at the page's size, shared with the pages that show it.
  void makeStretched();

  AmbientKey m_key;
  QImage m_image;
  // Shared with the other pages that show the same backdrop at the same size.
  std::shared_ptr<const QPixmap> m_stretched;
  // Makes the copy after the page's first frame or a moment after a new size's: until then
  // frames stretch the backdrop as they draw it.
  QTimer m_stretchLater;
  bool m_painted = false;
  QHash<int, std::shared_ptr<AmbientFrost>> m_blurred;  // Keyed by sigma in tenths of a pixel.
};

// The backdrop behind `panel` from anything below it: the ambient background it sits on, or,
// when `layer` is given (content scrolling under a bar, a page under a sheet), that layer
// rendered at a reduced scale and blurred. A panel over a layer keeps `readback` for the
// pixels beneath it, so a repaint of part of it frosts the same as a whole one.
BackdropSource backdropBehind(const QWidget *panel, const QRectF &rect, QWidget *layer = nullptr,
                              BackdropReadback *readback = nullptr);
