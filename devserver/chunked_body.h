#pragma once

#include <QByteArray>

class QIODevice;

// Reads a chunked body as its bytes arrive: chunk sizes (extensions ignored), their data and
// the trailer fields, which are read and dropped, up to the empty line.
class ChunkedBodyReader {
 public:
  enum class Outcome { NeedMore, Done, Malformed, TooLarge };

  // `bodyLimit` bounds the data of all chunks together; `maxTrailerBytes` the trailer lines.
  ChunkedBodyReader(qint64 bodyLimit = 0, qint64 maxTrailerBytes = 0)
      : m_bodyLimit(bodyLimit), m_maxTrailerBytes(maxTrailerBytes) {}

  // Takes what `device` holds so far, appending the data to `body`. NeedMore leaves any
  // unfinished line unread in the device.
  Outcome read(QIODevice &device, QByteArray &body);

 private:
  enum class Step { Size, Data, DataEnd, Trailer };

  qint64 m_bodyLimit;
  qint64 m_maxTrailerBytes;
  Step m_step = Step::Size;
  qint64 m_remaining = 0;
  qint64 m_trailerBytes = 0;
};
