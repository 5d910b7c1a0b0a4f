// The update feed reader: whatever the feed's host serves, any bytes give a release or none.
#include "core/config/appcast.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
  (void)newestAppcastItem(xml);
  return 0;
}
