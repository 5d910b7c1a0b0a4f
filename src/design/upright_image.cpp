/*
 * Decodes picture bytes through QImageReader with the EXIF turn applied, letting the reader scale
 * down during decoding instead of resizing the finished image.
 */
#include "design/upright_image.h"

#include <QBuffer>
#include <QImageReader>

#include <climits>

namespace {

// The reader scales the stored picture before turning it, so a quarter turn swaps the target.
QImage decode(const QByteArray &bytes, QSize target, Qt::AspectRatioMode mode) {
  QByteArray source = bytes;
  QBuffer buffer(&source);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize stored = reader.size();
  if (stored.isValid() && target.isValid()) {
    // For a stored 4000x3000 with a quarter turn and width 800, the target becomes INT_MAX by 800,
    // the scaled size 1066x800, and the turned result 800 wide.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) target.transpose();
    const QSize scaled = stored.scaled(target, mode);
    if (scaled.width() < stored.width()) reader.setScaledSize(scaled);
  }
  return reader.read();
}

}  // namespace

QImage decodeUpright(const QByteArray &bytes, int width) {
  return decode(bytes, width > 0 ? QSize(width, INT_MAX) : QSize(), Qt::KeepAspectRatio);
}

QImage decodeUprightCovering(const QByteArray &bytes, QSize box) {
  return decode(bytes, box, Qt::KeepAspectRatioByExpanding);
}
