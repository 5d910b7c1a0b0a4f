/*
 * Picks the target folder and a safe name, then leaves the temporary file, the disk sync and the
 * final naming to PendingSave. saveFile takes bytes already in memory through the whole path,
 * while beginSave returns the open save for the caller to fill and commit. Refusals go through
 * failSave, which throws, so the code after a check can rely on it having passed.
 */
#include "core/storage/file_saver.h"

#include "core/logging/log_categories.h"
#include "core/storage/pending_save.h"
#include "core/storage/safe_file_name.h"

#include <QDir>
#include <QStandardPaths>

void failSave(const QString &message) {
  qCWarning(lcStorage).noquote() << "saving a file failed:" << message;
  throw FileSaveError(message.toStdString());
}

FileSaver::FileSaver()
    : FileSaver(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}

FileSaver::FileSaver(QString downloadsFolder, QString documentsFolder)
    : m_downloads(std::move(downloadsFolder)), m_documents(std::move(documentsFolder)) {}

FileSaver::~FileSaver() = default;

QCoro::Task<QString> FileSaver::saveFile(QString fileName, QByteArray bytes, QRect anchor) {
  Q_UNUSED(anchor);
  const std::unique_ptr<PendingSave> save = beginSave(std::move(fileName));
  // A short write counts as a failure too. The throw destroys the uncommitted save, whose
  // destructor removes the temporary file.
  if (save->device().write(bytes) != bytes.size()) {
    const QString error = save->device().errorString();
    failSave(error);
  }
  co_return co_await save->commit();
}

std::unique_ptr<PendingSave> FileSaver::beginSave(QString fileName) {
  const QString folderPath = m_downloads.isEmpty() ? m_documents : m_downloads;
  if (folderPath.isEmpty()) failSave(QStringLiteral("There is no Downloads or Documents folder"));
  const QDir folder(folderPath);
  if (!folder.mkpath(QStringLiteral(".")))
    failSave(QStringLiteral("Cannot create the folder %1").arg(folderPath));
  return std::make_unique<PendingSave>(folderPath, safeFileName(fileName));
}
