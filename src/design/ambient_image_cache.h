#pragma once

#include "design/ambient_key.h"

#include <QImage>
#include <QList>
#include <QPixmap>

#include <functional>
#include <list>
#include <memory>
#include <utility>

class PreparedBackdrop;

// The blurred backdrop for one sigma at a page's pixels, stretched band by band as panels ask
// for them.
struct AmbientFrost {
  QImage small;
  QImage full;
  QList<bool> filled;
};

// The backdrops of one client, least recently used first, at most four. QImage is shared by
// reference count, so a page that still shows an evicted image keeps it alive on its own.
class AmbientImageCache {
 public:
  AmbientImageCache();
  AmbientImageCache(const AmbientImageCache &) = delete;
  AmbientImageCache &operator=(const AmbientImageCache &) = delete;
  ~AmbientImageCache();

  QImage get(const AmbientKey &key);
  // Takes a backdrop worked out ahead: `get` and the stretched forms use it when asked for its
  // key and pixels.
  void adopt(std::unique_ptr<PreparedBackdrop> prepared);
  int size() const { return static_cast<int>(m_entries.size()); }
  // How many backdrops were painted, for tests and the benchmark.
  int renders() const { return m_renders; }

  static QImage render(const AmbientKey &key);
  // `small` stretched smoothly to `pixels`; without an alpha channel when `opaque`, as such a
  // copy is copied, not blended, every frame.
  static QImage stretchedCopy(const QImage &small, const QSize &pixels, bool opaque, qreal dpr);

  // The full-size forms of a backdrop, made once for all the pages that show it at the same
  // size (a page under a sheet, the shell and a pushed screen): each page holds a handle, and
  // the form goes with the last of them. `make` makes one when no page holds it.
  std::shared_ptr<const QPixmap> stretched(const AmbientKey &key, const QSize &pixels,
                                           const std::function<QPixmap()> &make);
  // The stretched form another page already holds or the worker has finished, or none.
  std::shared_ptr<const QPixmap> heldStretched(const AmbientKey &key, const QSize &pixels);
  std::shared_ptr<AmbientFrost> frost(const AmbientKey &key, const QSize &pixels, int sigmaTenths,
                                      const std::function<AmbientFrost()> &make);
  // How many full-size forms pages hold now, for tests.
  int sharedForms();

 private:
  struct SharedForm {
    AmbientKey key;
    QSize pixels;
    int sigmaTenths = -1;  // -1: the stretched backdrop
    std::weak_ptr<void> form;
  };
  std::shared_ptr<void> sharedForm(const AmbientKey &key, const QSize &pixels, int sigmaTenths,
                                   const std::function<std::shared_ptr<void>()> &make);

  std::list<std::pair<AmbientKey, QImage>> m_entries;
  // The prepared copy for `key` at `pixels`, taken; waits for it if `wait`, else only when done.
  QImage takePreparedStretch(const AmbientKey &key, const QSize &pixels, bool wait);
  std::unique_ptr<PreparedBackdrop> m_prepared;
  std::list<SharedForm> m_forms;
  int m_renders = 0;
};
