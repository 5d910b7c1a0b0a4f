#include "features/menu/photo_fitting.h"

#include "features/menu/picked_photo.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace {

QByteArray formatOf(const QString &mimeType) {
  if (mimeType == QLatin1String("image/jpeg")) return "jpeg";
  if (mimeType == QLatin1String("image/png")) return "png";
  if (mimeType == QLatin1String("image/webp")) return "webp";
  return {};
}

}  // namespace

QByteArray fitPhotoForUpload(const QByteArray &bytes, const QString &mimeType) {
  const QByteArray format = formatOf(mimeType);
  if (format.isEmpty()) return bytes;
  QByteArray source = bytes;
  QBuffer input(&source);
  input.open(QIODevice::ReadOnly);
  QImageReader reader(&input, format);
  reader.setAutoTransform(true);
  const QSize stored = reader.size();
  if (!stored.isValid()) return bytes;
  const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
  const bool oversized = stored.width() > kMaxPhotoSide || stored.height() > kMaxPhotoSide;
  // A lossy picture over the limit may still fit once written at the asked quality.
  if (!turned && !oversized && bytes.size() <= kMaxPhotoBytes) return bytes;
  // The box is square, so fitting the stored size fits the turned one too.
  if (oversized)
    reader.setScaledSize(stored.scaled(kMaxPhotoSide, kMaxPhotoSide, Qt::KeepAspectRatio));
  const QImage image = reader.read();
  if (image.isNull()) return bytes;
  QByteArray fitted;
  QBuffer output(&fitted);
  output.open(QIODevice::WriteOnly);
  QImageWriter writer(&output, format);
  // PNG reads "quality" as compression effort; only lossy formats take it.
  if (format != "png") writer.setQuality(kPhotoQuality);
  if (!writer.write(image)) return bytes;
  return fitted;
}
