// The DER reader of the key pins: a certificate's SubjectPublicKeyInfo, when found, is one
// whole element inside the bytes read; the pin setting and host test take any text.
#include "core/api/key_pinning.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArray der(reinterpret_cast<const char *>(data), qsizetype(size));
  if (const auto info = KeyPinning::subjectPublicKeyInfoOf(der)) {
    if (info->isEmpty() || info->at(0) != '\x30' || !der.contains(*info)) __builtin_trap();
  }
  const QString text = QString::fromUtf8(der);
  (void)KeyPinning::parsePins(text);
  const qsizetype half = text.size() / 2;
  (void)KeyPinning::hostMatches(text.left(half), text.mid(half));
  return 0;
}
