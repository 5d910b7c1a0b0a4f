// The client's reader of a download's Content-Disposition: a name it gives stays one plain
// file name, whatever the server sends.
#include "features/reports/content_disposition.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray value(reinterpret_cast<const char *>(data), qsizetype(size));
  QString name;
  try {
    name = contentDispositionFileName(value);
  } catch (const std::invalid_argument &) {
    return 0;
  }
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) __builtin_trap();
  if (name.contains(u'/') || name.contains(u'\\')) __builtin_trap();
  return 0;
}
