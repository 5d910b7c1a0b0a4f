#include "core/memory/resident_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void bringPagesIn(const void *start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (!start || bytes == 0) return;
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = from & ~(page - 1);
  // A kernel without the advice (before 5.14) refuses it; the pages then come in on first write.
  madvise(reinterpret_cast<void *>(first), from + bytes - first, MADV_POPULATE_WRITE);
#else
  (void)start;
  (void)bytes;
#endif
}
