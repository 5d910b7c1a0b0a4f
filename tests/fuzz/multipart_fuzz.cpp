// The development server's multipart/form-data reader: the first line is the Content-Type,
// the rest the body.
#include "multipart_form.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
  const qsizetype newline = input.indexOf('\n');
  if (newline < 0) return 0;
  const QByteArray contentType = input.left(newline);
  const QByteArray body = input.mid(newline + 1);
  const auto parts = parseMultipartForm(contentType, body);
  if (!parts) return 0;
  // Every part is a piece of the body: together they cannot hold more than it.
  qsizetype held = 0;
  for (const FormPart &part : *parts) {
    held += part.data.size();
    if (!body.contains(part.data)) __builtin_trap();
  }
  if (held > body.size()) __builtin_trap();
  return 0;
}
