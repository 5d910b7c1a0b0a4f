#include "features/menu/picked_photo.h"

#include "core/i18n/translations.h"
#include "design/file_dialogs.h"
#include "design/toast.h"
#include "features/menu/photo_fitting.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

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

// The picked file as it would go up, or why it cannot.
struct PreparedPhoto {
  QByteArray bytes;
  bool tooLarge = false;
  std::optional<QString> readError = std::nullopt;
};

PreparedPhoto preparePhoto(const QString &path, const QString &mimeType) {
  QFile file(path);
  // No picture worth uploading is this big before fitting; such a file is refused unread.
  if (file.size() > kMaxSourcePhotoBytes) return {{}, true, {}};
  if (!file.open(QIODevice::ReadOnly)) return {{}, false, file.errorString()};
  const QByteArray bytes = file.read(kMaxSourcePhotoBytes + 1);
  if (bytes.size() > kMaxSourcePhotoBytes) return {{}, true, {}};  // grew since it was measured
  PreparedPhoto prepared{fitPhotoForUpload(bytes, mimeType)};
  prepared.tooLarge = prepared.bytes.size() > kMaxPhotoBytes;
  return prepared;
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
  // Read and fitted off the UI thread: a phone photo takes a while to decode.
  PreparedPhoto prepared = co_await QtConcurrent::run(preparePhoto, *path, *mimeType);
  if (!guard) co_return std::nullopt;
  if (prepared.readError) {
    qWarning().noquote() << "photo picker failed: " + *prepared.readError;
    showToast(guard, photoUnavailableText(tr), true);
    co_return std::nullopt;
  }
  if (prepared.tooLarge) {
    showToast(guard, photoTooLargeText(tr), true);
    co_return std::nullopt;
  }
  co_return PickedPhoto{std::move(prepared.bytes), *mimeType, fileName};
}
