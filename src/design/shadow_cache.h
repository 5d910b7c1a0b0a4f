#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QRectF>

class QPainter;

// One soft shadow of a rounded rectangle, as a CSS-style box shadow describes it.
struct ShadowSpec {
  QColor colour;
  QPointF offset;
  double blurRadius = 0;
  double spread = 0;
};

// Blurred shadow images kept by shape, so a panel pays for its blur once per size.
class ShadowCache {
 public:
  // Paints the shadow of the rounded rectangle `rect` (radius clamped to a pill).
  void paint(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &spec);
  int size() const { return static_cast<int>(m_cache.size()); }
  // How many shadows were blurred, for tests and the benchmark.
  int renders() const { return m_renders; }

 private:
  static constexpr int kLimit = 256;
  QHash<QString, QImage> m_cache;
  int m_renders = 0;
};

// Room a widget keeps around its panel so the shadow is not cut: the shadow's visible extent
// on each side (1.5 sigma, where its tail has faded to a few percent of its alpha).
QMarginsF shadowRoom(const ShadowSpec &spec);
