#include "design/ambient_image_cache.h"

#include "design/colour_math.h"
#include "design/design_tokens.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

struct Blob {
  double x, y, radius;
};
// Top-left, right, and just below the bottom edge.
constexpr Blob kBlobs[] = {{0.08, 0.02, 0.95}, {0.98, 0.30, 0.85}, {0.30, 1.02, 1.05}};

}  // namespace

QImage AmbientImageCache::get(const AmbientKey &key) {
  QImage image;
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [&](const auto &e) { return e.first == key; });
  if (it != m_entries.end()) {
    image = it->second;
    m_entries.erase(it);
  } else {
    image = render(key);
    ++m_renders;
  }
  m_entries.emplace_back(key, image);
  while (m_entries.size() > static_cast<size_t>(tokens::ambient::cacheSize)) m_entries.pop_front();
  return image;
}

QImage AmbientImageCache::render(const AmbientKey &key) {
  QImage image(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
  const double w = key.width, h = key.height;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Base colour.
  p.fillRect(image.rect(), key.background);
  // Blobs, in order, each fading out at its radius.
  const double m = std::clamp(std::min(w, h) / tokens::ambient::scale, tokens::ambient::minRadius,
                              tokens::ambient::maxRadius);
  const double alpha = key.dark ? tokens::opacity::blobDark : tokens::opacity::blobLight;
  for (int i = 0; i < std::min<int>(3, static_cast<int>(key.colours.size())); ++i) {
    const QPointF centre(kBlobs[i].x * w, kBlobs[i].y * h);
    const double r = m * 0.5 * kBlobs[i].radius;
    QRadialGradient g(centre, r);
    g.setColorAt(0, withAlpha(key.colours[i], alpha));
    g.setColorAt(1, withAlpha(key.colours[i], 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
  }
  return image;
}
