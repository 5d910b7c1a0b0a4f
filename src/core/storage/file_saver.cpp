#include "core/storage/file_saver.h"

#include "core/logging/log_categories.h"
#include "core/storage/pending_save.h"
#include "core/storage/safe_file_name.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
// Enough for any real use; it stops a loop over a folder that refuses every name.
constexpr int maxNumberedNames = 1000;

[[noreturn]] void fail(const QString &message) {
  qCWarning(lcStorage).noquote() << "saving a file failed:" << message;
  throw FileSaveError(message.toStdString());
}

// Creates an empty file under the first free name, so a concurrent save cannot take it.
QString reserveFreeName(const QDir &folder, const QString &name) {
  for (int n = 0; n <= maxNumberedNames; ++n) {
    const QString path = folder.filePath(n == 0 ? name : numberedFileName(name, n));
    QFile placeholder(path);
    if (placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
    if (!placeholder.exists()) fail(QStringLiteral("%1: %2").arg(path, placeholder.errorString()));
  }
  fail(QStringLiteral("No free file name for %1 in %2").arg(name, folder.path()));
}
}  // namespace

FileSaver::FileSaver()
    : FileSaver(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}

FileSaver::FileSaver(QString downloadsFolder, QString documentsFolder)
    : m_downloads(std::move(downloadsFolder)), m_documents(std::move(documentsFolder)) {}

FileSaver::~FileSaver() = default;

QCoro::Task<QString> FileSaver::saveFile(QString fileName, QByteArray bytes, QRect anchor) {
  Q_UNUSED(anchor);
  const std::unique_ptr<PendingSave> save = beginSave(std::move(fileName));
  if (save->device().write(bytes) != bytes.size()) {
    const QString error = save->device().errorString();
    fail(error);
  }
  co_return co_await save->commit();
}

std::unique_ptr<PendingSave> FileSaver::beginSave(QString fileName) {
  const QString folderPath = m_downloads.isEmpty() ? m_documents : m_downloads;
  if (folderPath.isEmpty()) fail(QStringLiteral("There is no Downloads or Documents folder"));
  const QDir folder(folderPath);
  if (!folder.mkpath(QStringLiteral(".")))
    fail(QStringLiteral("Cannot create the folder %1").arg(folderPath));
  // Written beside the reserved name and renamed over it, synced to disk first.
  return std::make_unique<PendingSave>(reserveFreeName(folder, safeFileName(fileName)));
}
