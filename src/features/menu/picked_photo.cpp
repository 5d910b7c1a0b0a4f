#include "features/menu/picked_photo.h"

#include "core/i18n/translations.h"
#include "design/file_dialogs.h"
#include "design/toast.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace {

// Texts are made outside the coroutine (GCC 12 and QStringLiteral).
QString photoAddText(const Translations &tr) {
  return tr.text(TextKey(u"photo.add"));
}
QString photoImagesText(const Translations &tr) {
  return tr.text(TextKey(u"photo.images"));
}
QString photoUnavailableText(const Translations &tr) {
  return tr.text(TextKey(u"photo.unavailable"));
}
QString photoUnsupportedText(const Translations &tr) {
  return tr.text(TextKey(u"photo.unsupported"));
}
QString photoTooLargeText(const Translations &tr) {
  return tr.text(TextKey(u"photo.too_large"));
}

QString lastPathSegment(const QString &path) {
  return QFileInfo(path).fileName();
}

}  // namespace

bool cameraAvailable() {
  return false;
}

std::optional<QString> imageMimeType(const QString &fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return std::nullopt;
  const QString extension = fileName.mid(dot + 1).toLower();
  if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
    return QStringLiteral("image/jpeg");
  if (extension == QLatin1String("png")) return QStringLiteral("image/png");
  if (extension == QLatin1String("webp")) return QStringLiteral("image/webp");
  return std::nullopt;
}

QCoro::Task<std::optional<PickedPhoto>> pickPhoto(QWidget *context, const Translations &tr) {
  QPointer<QWidget> guard(context);
  if (!guard) co_return std::nullopt;
  // No camera on the desktop: the library is the only source, so nothing is asked first.
  const QString title = photoAddText(tr);
  const QString images = photoImagesText(tr);
  std::optional<QString> path;
  std::optional<QString> failure;
  try {
    path = co_await fileDialogsOf(context).pickPhoto(context, title, images);
  } catch (const std::exception &error) {
    failure = QString::fromUtf8(error.what());
  }
  if (failure) {
    qWarning().noquote() << "photo picker failed: " + *failure;
    if (guard) showToast(guard, photoUnavailableText(tr), true);
    co_return std::nullopt;
  }
  if (!path || !guard) co_return std::nullopt;
  const QString fileName = lastPathSegment(*path);
  const std::optional<QString> mimeType = imageMimeType(fileName);
  if (!mimeType) {
    showToast(guard, photoUnsupportedText(tr), true);
    co_return std::nullopt;
  }
  // The size is known before reading: a huge file is refused unread.
  QFile file(*path);
  if (file.size() > kMaxPhotoBytes) {
    showToast(guard, photoTooLargeText(tr), true);
    co_return std::nullopt;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning().noquote() << "photo picker failed: " + file.errorString();
    showToast(guard, photoUnavailableText(tr), true);
    co_return std::nullopt;
  }
  QByteArray bytes = file.read(kMaxPhotoBytes + 1);
  if (bytes.size() > kMaxPhotoBytes) {  // grew since it was measured
    showToast(guard, photoTooLargeText(tr), true);
    co_return std::nullopt;
  }
  co_return PickedPhoto{std::move(bytes), *mimeType, fileName};
}
