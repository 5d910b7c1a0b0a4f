#include "app/start_heap.h"

#include "core/memory/resident_pages.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define ZELPO_PREPARES_START_HEAP 1
#endif

#ifdef ZELPO_PREPARES_START_HEAP
namespace {
// Through a volatile, so the compiler cannot drop the pair as unused.
void allocateAndFree(std::size_t bytes) {
  static void *volatile block;
  block = std::malloc(bytes);
  std::free(block);
}
}  // namespace
#endif

std::shared_future<void> prepareStartHeap(std::size_t bytes) {
#ifdef ZELPO_PREPARES_START_HEAP
  constexpr std::size_t kBelowThreshold = 64 * 1024;
  if (bytes > 2 * kBelowThreshold) {
    // Freeing a block the allocator mapped on its own raises its mapping threshold to that
    // block's size and its trim threshold to twice that (mallopt(3)): the state it reaches by
    // itself once the first large image is freed. Blocks below it then come from the heap, and
    // the heap keeps what is freed back into it.
    allocateAndFree(bytes);
    // One block just under the threshold grows the heap by about `bytes`; freed, the room
    // stays at its top.
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    allocateAndFree(bytes - kBelowThreshold);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (after > before) {
      // Bringing pages in changes none of their bytes, whoever has them by then.
      return std::async(std::launch::async,
                        [before, after] {
                          bringPagesIn(reinterpret_cast<const void *>(before), after - before);
                        })
          .share();
    }
  }
#else
  (void)bytes;
#endif
  std::promise<void> none;
  none.set_value();
  return none.get_future().share();
}
