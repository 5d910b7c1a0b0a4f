#pragma once

#include "design/ambient_key.h"

#include <QImage>

#include <list>
#include <utility>

// The backdrops of one client, least recently used first, at most four. QImage is shared by
// reference count, so a page that still shows an evicted image keeps it alive on its own.
class AmbientImageCache {
 public:
  QImage get(const AmbientKey &key);
  int size() const { return static_cast<int>(m_entries.size()); }
  // How many backdrops were painted, for tests and the benchmark.
  int renders() const { return m_renders; }

  static QImage render(const AmbientKey &key);

 private:
  std::list<std::pair<AmbientKey, QImage>> m_entries;
  int m_renders = 0;
};
