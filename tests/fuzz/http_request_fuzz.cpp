// The development server's request reader: the head as a connection hands it over, then a
// chunked body read whole and again as it would trickle in, which must read the same.
#include "chunked_body.h"
#include "http_head.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {
constexpr qint64 kBodyLimit = 64 * 1024;
constexpr qint64 kMaxTrailer = 4 * 1024;

struct Reading {
  ChunkedBodyReader::Outcome outcome = ChunkedBodyReader::Outcome::NeedMore;
  QByteArray body;
};

// `pieces` of 0 hands everything over at once; else bytes arrive `pieces` at a time, and what
// the reader left unread stays ahead of them, as in a socket's buffer.
Reading readChunks(const QByteArray &bytes, qsizetype pieces) {
  ChunkedBodyReader reader(kBodyLimit, kMaxTrailer);
  Reading reading;
  QByteArray pending;
  qsizetype offset = 0;
  do {
    const qsizetype step = pieces == 0 ? bytes.size() : pieces;
    pending += bytes.mid(offset, step);
    offset += step;
    QBuffer device(&pending);
    device.open(QIODevice::ReadOnly);
    reading.outcome = reader.read(device, reading.body);
    pending = pending.mid(device.pos());
    if (reading.body.size() > kBodyLimit) __builtin_trap();
  } while (reading.outcome == ChunkedBodyReader::Outcome::NeedMore && offset < bytes.size());
  return reading;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte sets how the body trickles in.
  const qsizetype pieces = data[0] % 8;
  QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  // A connection skips blank lines before a request and hands over the head up to the CR LF
  // of its last line.
  while (input.startsWith('\r') || input.startsWith('\n')) input.remove(0, 1);
  const qsizetype end = input.indexOf("\r\n\r\n");
  if (end < 0) return 0;
  const auto parsed = parseHttpHead(input.left(end + 2));
  const auto *head = std::get_if<HttpHead>(&parsed);
  if (!head) return 0;
  if (head->chunked && head->length) __builtin_trap();
  if (head->length && *head->length < 0) __builtin_trap();
  (void)head->request.header("host");
  (void)head->request.bearerToken();
  if (!head->chunked) return 0;

  const QByteArray body = input.mid(end + 4);
  const Reading whole = readChunks(body, 0);
  const Reading trickled = readChunks(body, pieces == 0 ? 1 : pieces);
  if (whole.outcome != trickled.outcome) __builtin_trap();
  if (whole.outcome == ChunkedBodyReader::Outcome::Done && whole.body != trickled.body)
    __builtin_trap();
  return 0;
}
