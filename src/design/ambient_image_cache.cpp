#include "design/ambient_image_cache.h"

#include "core/memory/resident_pages.h"
#include "design/colour_math.h"
#include "design/design_tokens.h"
#include "design/image_bands.h"
#include "design/prepared_backdrop.h"

#include <QColor>
#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Blob {
  double x, y, radius;
};
// Top-left, right, and just below the bottom edge.
constexpr Blob kBlobs[] = {{0.08, 0.02, 0.95}, {0.98, 0.30, 0.85}, {0.30, 1.02, 1.05}};

// Steps of a blob's gradient from its centre to its edge, as many as a painter's gradient has.
constexpr int kBlobSteps = 1024;

// `pixel` (premultiplied) times `alpha` / 255, all four channels at once, rounded as a painter
// rounds.
inline QRgb byteMul(QRgb pixel, uint alpha) {
  uint t = (pixel & 0xff00ff) * alpha;
  t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  uint x = ((pixel >> 8) & 0xff00ff) * alpha;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return x | t;
}

// A disc of `radius` around `centre` whose colour fades linearly from `colour` at the centre to
// transparent at its edge, blended over `image` (premultiplied), as a painter draws an ellipse
// filled with that radial gradient: the gradient's colours in a table, each pixel taking the
// step of its distance. At the edge the gradient has faded out, so the edge needs no
// anti-aliasing of its own.
void drawBlob(QImage &image, const QPointF &centre, double radius, const QColor &colour) {
  if (radius <= 0) return;
  std::array<QRgb, kBlobSteps> steps;
  for (int k = 0; k < kBlobSteps; ++k) {
    QColor step = colour;
    step.setAlphaF(colour.alphaF() * (1 - double(k) / (kBlobSteps - 1)));
    steps[size_t(k)] = qPremultiply(step.rgba());
  }
  const float scale = float((kBlobSteps - 1) / radius);
  const int top = std::max(0, int(std::floor(centre.y() - radius)));
  const int bottom = std::min(image.height() - 1, int(std::ceil(centre.y() + radius)));
  for (int y = top; y <= bottom; ++y) {
    const double dy = y + 0.5 - centre.y();
    const double reach = radius * radius - dy * dy;
    if (reach <= 0) continue;
    const double half = std::sqrt(reach);
    const int left = std::max(0, int(std::floor(centre.x() - half)));
    const int right = std::min(image.width() - 1, int(std::ceil(centre.x() + half)));
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    const float dy2 = float(dy * dy);
    for (int x = left; x <= right; ++x) {
      const float dx = float(x + 0.5 - centre.x());
      const int step = int(std::sqrt(dx * dx + dy2) * scale + 0.5f);
      if (step >= kBlobSteps) continue;
      const QRgb source = steps[size_t(step)];
      line[x] = source + byteMul(line[x], 255 - qAlpha(source));
    }
  }
}

}  // namespace

QImage AmbientImageCache::get(const AmbientKey &key) {
  QImage image;
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [&](const auto &e) { return e.first == key; });
  if (it != m_entries.end()) {
    image = it->second;
    m_entries.erase(it);
  } else {
    if (m_prepared && m_prepared->key() == key) image = m_prepared->takeSmall();
    if (image.isNull()) image = render(key);
    ++m_renders;
  }
  m_entries.emplace_back(key, image);
  while (m_entries.size() > static_cast<size_t>(tokens::ambient::cacheSize)) m_entries.pop_front();
  return image;
}

AmbientImageCache::AmbientImageCache() = default;
AmbientImageCache::~AmbientImageCache() = default;

void AmbientImageCache::adopt(std::unique_ptr<PreparedBackdrop> prepared) {
  m_prepared = std::move(prepared);
}

QImage AmbientImageCache::takePreparedStretch(const AmbientKey &key, const QSize &pixels,
                                              bool wait) {
  if (!m_prepared || !(m_prepared->key() == key) || m_prepared->pixels() != pixels) return {};
  return m_prepared->takeStretched(wait);
}

QImage AmbientImageCache::stretchedCopy(const QImage &small, const QSize &pixels, bool opaque,
                                        qreal dpr) {
  QImage stretched(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  // Every page is written at once: brought in together rather than one fault each.
  bringPagesIn(stretched.constBits(), static_cast<std::size_t>(stretched.sizeInBytes()));
  stretchInBands(stretched, small);
  stretched.setDevicePixelRatio(dpr);
  return stretched;
}

std::shared_ptr<void> AmbientImageCache::sharedForm(
    const AmbientKey &key, const QSize &pixels, int sigmaTenths,
    const std::function<std::shared_ptr<void>()> &make) {
  m_forms.remove_if([](const SharedForm &form) { return form.form.expired(); });
  for (const SharedForm &form : m_forms)
    if (form.sigmaTenths == sigmaTenths && form.pixels == pixels && form.key == key)
      if (std::shared_ptr<void> held = form.form.lock()) return held;
  if (!make) return {};
  std::shared_ptr<void> made = make();
  m_forms.push_back({key, pixels, sigmaTenths, made});
  return made;
}

std::shared_ptr<const QPixmap> AmbientImageCache::stretched(const AmbientKey &key,
                                                            const QSize &pixels,
                                                            const std::function<QPixmap()> &make) {
  return std::static_pointer_cast<const QPixmap>(sharedForm(key, pixels, -1, [&] {
    QImage prepared = takePreparedStretch(key, pixels, true);
    return std::make_shared<QPixmap>(prepared.isNull() ? make()
                                                       : QPixmap::fromImage(std::move(prepared)));
  }));
}

std::shared_ptr<const QPixmap> AmbientImageCache::heldStretched(const AmbientKey &key,
                                                                const QSize &pixels) {
  if (std::shared_ptr<void> held = sharedForm(key, pixels, -1, {}))
    return std::static_pointer_cast<const QPixmap>(held);
  QImage prepared = takePreparedStretch(key, pixels, false);
  if (prepared.isNull()) return {};
  return std::static_pointer_cast<const QPixmap>(sharedForm(key, pixels, -1, [&] {
    return std::make_shared<QPixmap>(QPixmap::fromImage(std::move(prepared)));
  }));
}

std::shared_ptr<AmbientFrost> AmbientImageCache::frost(const AmbientKey &key, const QSize &pixels,
                                                       int sigmaTenths,
                                                       const std::function<AmbientFrost()> &make) {
  return std::static_pointer_cast<AmbientFrost>(
      sharedForm(key, pixels, sigmaTenths, [&] { return std::make_shared<AmbientFrost>(make()); }));
}

int AmbientImageCache::sharedForms() {
  m_forms.remove_if([](const SharedForm &form) { return form.form.expired(); });
  return static_cast<int>(m_forms.size());
}

QImage AmbientImageCache::render(const AmbientKey &key) {
  QImage image(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
  bringPagesIn(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
  // Base colour.
  image.fill(key.background);
  const double w = key.width, h = key.height;
  const double m = std::clamp(std::min(w, h) / tokens::ambient::scale, tokens::ambient::minRadius,
                              tokens::ambient::maxRadius);
  const double alpha = key.dark ? tokens::opacity::blobDark : tokens::opacity::blobLight;
  // Blobs, in order, each fading out at its radius: a radial gradient from the colour at
  // `alpha` to nothing, drawn over what is there. Worked out here rather than by a painter,
  // whose fills of an image this large go to Qt's thread pool, and this is painted before the
  // first frame.
  for (int i = 0; i < std::min<int>(3, static_cast<int>(key.colours.size())); ++i)
    drawBlob(image, QPointF(kBlobs[i].x * w, kBlobs[i].y * h), m * 0.5 * kBlobs[i].radius,
             withAlpha(key.colours[i], alpha));
  return image;
}
