/*
 * Renders a backdrop and then its stretched copy on one worker thread, with a future for each, so
 * the small image can be taken while the stretched one is still being made.
 */
#include "design/prepared_backdrop.h"

#include "design/ambient_image_cache.h"

#include <chrono>
#include <utility>

PreparedBackdrop::PreparedBackdrop(const AmbientKey &key, const QSize &pixels, qreal dpr)
    : m_key(key), m_pixels(pixels) {
  std::promise<QImage> small, stretched;
  m_small = small.get_future();
  m_stretched = stretched.get_future();
  const bool opaque = key.background.alpha() == 255;
  // Pixels only: no pixmap, font or widget is touched off the UI thread.
  m_worker = std::thread(
      [key, pixels, dpr, opaque](std::promise<QImage> small, std::promise<QImage> stretched) {
        const QImage image = AmbientImageCache::render(key);
        small.set_value(image);
        stretched.set_value(AmbientImageCache::stretchedCopy(image, pixels, opaque, dpr));
      },
      std::move(small), std::move(stretched));
}

PreparedBackdrop::~PreparedBackdrop() {
  // Destroying a std::thread that is still joinable ends the program, so destruction waits for the
  // worker to finish.
  if (m_worker.joinable()) m_worker.join();
}

QImage PreparedBackdrop::takeSmall() {
  return m_small.valid() ? m_small.get() : QImage();
}

QImage PreparedBackdrop::takeStretched(bool wait) {
  // get() leaves a future invalid, so a second take stops here instead of calling it again.
  if (!m_stretched.valid()) return {};
  if (!wait && m_stretched.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return {};
  return m_stretched.get();
}
