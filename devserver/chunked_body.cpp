/*
 * Decodes a chunked body as a state machine that can stop when bytes run out and go on with the
 * next call. The members hold the place between calls, so a caller keeps one reader and one body
 * buffer for a body and takes a fresh reader for the next.
 */
#include "chunked_body.h"

#include <QIODevice>

#include <algorithm>

namespace {
constexpr qint64 kMaxChunkLine = 1024;
}  // namespace

ChunkedBodyReader::Outcome ChunkedBodyReader::read(QIODevice &device, QByteArray &body) {
  for (;;) {
    switch (m_step) {
      case Step::Size: {
        if (!device.canReadLine())
          return device.bytesAvailable() > kMaxChunkLine ? Outcome::Malformed : Outcome::NeedMore;
        const QByteArray line = device.readLine(kMaxChunkLine + 1);
        if (!line.endsWith("\r\n")) return Outcome::Malformed;
        const qsizetype extension = line.indexOf(';');
        const QByteArray size = (extension < 0 ? line : line.left(extension)).trimmed();
        bool ok = false;
        // Fifteen hex digits are at most 60 bits, so the number cannot overflow. "1A;x=y" gives
        // 26.
        const qint64 length = size.size() <= 15 ? size.toLongLong(&ok, 16) : -1;
        if (!ok || length < 0 || size.startsWith('-') || size.startsWith('+'))
          return Outcome::Malformed;
        if (length == 0) {
          m_step = Step::Trailer;
          break;
        }
        if (body.size() + length > m_bodyLimit) return Outcome::TooLarge;
        m_remaining = length;
        m_step = Step::Data;
        break;
      }
      case Step::Data: {
        const QByteArray part = device.read(std::min(m_remaining, device.bytesAvailable()));
        body += part;
        m_remaining -= part.size();
        if (m_remaining > 0) return Outcome::NeedMore;
        m_step = Step::DataEnd;
        break;
      }
      case Step::DataEnd: {
        // Waiting for both bytes leaves a lone CR in the device for the next call.
        if (device.bytesAvailable() < 2) return Outcome::NeedMore;
        if (device.read(2) != "\r\n") return Outcome::Malformed;
        m_step = Step::Size;
        break;
      }
      case Step::Trailer: {
        if (!device.canReadLine())
          return device.bytesAvailable() > kMaxChunkLine ? Outcome::Malformed : Outcome::NeedMore;
        const QByteArray line = device.readLine(kMaxChunkLine + 1);
        // The closing empty line counts too, so the limit must be at least 2 for a body to end
        // well.
        m_trailerBytes += line.size();
        if (!line.endsWith("\r\n") || m_trailerBytes > m_maxTrailerBytes) return Outcome::Malformed;
        if (line == "\r\n") return Outcome::Done;
        break;
      }
    }
  }
}
