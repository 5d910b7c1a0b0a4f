#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;
class Translations;

// A picture chosen for a product or category, read whole.
struct PickedPhoto {
  QByteArray bytes;
  QString mimeType;  // "image/jpeg", "image/png" or "image/webp"
  QString fileName;  // the last part of the picked path
  bool operator==(const PickedPhoto &) const = default;
};

// The largest picture sent, once fitted; exactly this many bytes still pass.
inline constexpr qint64 kMaxPhotoBytes = 2 * 1024 * 1024;
// The largest file read to be fitted: well above any phone photo.
inline constexpr qint64 kMaxSourcePhotoBytes = 64 * 1024 * 1024;

// The desktop picker is a file dialog: it cannot take photos.
bool cameraAvailable();

// The picture type from the name's extension alone; none for anything else.
std::optional<QString> imageMimeType(const QString &fileName);

// Asks the window's photo dialog for a picture and reads it, upright and fitted to the upload
// box. A refused file ends in one
// error toast ("photo.unsupported", "photo.too_large", "photo.unavailable"); a cancelled
// dialog gives none without one.
QCoro::Task<std::optional<PickedPhoto>> pickPhoto(QWidget *context, const Translations &tr);
