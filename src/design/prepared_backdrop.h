#pragma once

#include "design/ambient_key.h"

#include <QImage>
#include <QSize>

#include <future>
#include <thread>

// A page's backdrop and its copy stretched to the page's pixels, worked out on a worker thread
// while the client sets itself up; the client's backdrop cache takes them from it, so the
// first page's layout and first frame find them made.
class PreparedBackdrop {
 public:
  PreparedBackdrop(const AmbientKey &key, const QSize &pixels, qreal dpr);
  ~PreparedBackdrop();
  PreparedBackdrop(const PreparedBackdrop &) = delete;
  PreparedBackdrop &operator=(const PreparedBackdrop &) = delete;

  const AmbientKey &key() const { return m_key; }
  const QSize &pixels() const { return m_pixels; }
  // The half-size backdrop, waited for; empty once taken.
  QImage takeSmall();
  // The stretched copy: waited for if `wait`, else only when it is done; empty once taken.
  QImage takeStretched(bool wait);

 private:
  AmbientKey m_key;
  QSize m_pixels;
  std::future<QImage> m_small;
  std::future<QImage> m_stretched;
  std::thread m_worker;
};
