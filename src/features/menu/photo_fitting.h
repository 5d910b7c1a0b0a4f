#pragma once

#include <QByteArray>
#include <QString>

// The box a picture is shrunk into before upload, and the quality of a re-encoded lossy one.
inline constexpr int kMaxPhotoSide = 1600;
inline constexpr int kPhotoQuality = 85;

// The picture as it goes up: turned upright by its EXIF orientation and shrunk to fit
// kMaxPhotoSide × kMaxPhotoSide, in its own format. Bytes that need neither, or that no reader
// or writer understands, come back unchanged. Safe on any thread.
QByteArray fitPhotoForUpload(const QByteArray &bytes, const QString &mimeType);
