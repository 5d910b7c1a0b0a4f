#include "core/storage/pending_save.h"

#include "core/logging/log_categories.h"
#include "core/storage/file_saver.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
bool syncToDisk(int descriptor) {
#ifdef Q_OS_WIN
  return _commit(descriptor) == 0;
#else
  return ::fsync(descriptor) == 0;
#endif
}
}  // namespace

PendingSave::PendingSave(QString path)
    : m_path(std::move(path)), m_file(std::make_shared<QSaveFile>(m_path)) {
  if (!m_file->open(QIODevice::WriteOnly)) {
    const QString error = m_file->errorString();
    discard();
    qCWarning(lcStorage).noquote() << "saving a file failed:" << m_path << error;
    throw FileSaveError(QStringLiteral("%1: %2").arg(m_path, error).toStdString());
  }
}

PendingSave::~PendingSave() {
  if (!m_done) discard();
}

QIODevice &PendingSave::device() {
  return *m_file;
}

bool PendingSave::writeFailed() const {
  return m_file->error() != QFileDevice::NoError;
}

QCoro::Task<QString> PendingSave::commit() {
  m_done = true;
  // Locals only from here: the caller may be gone when the sync is done.
  const std::shared_ptr<QSaveFile> file = m_file;
  const QString path = m_path;
  // The sync to disk may take long for a large file: it runs off the UI thread on the bare
  // descriptor (a QObject stays on its own thread), so the commit's own sync finds nothing left.
  bool synced = file->error() == QFileDevice::NoError && file->flush();
  const int descriptor = file->handle();
  if (synced && descriptor >= 0)
    synced = co_await QtConcurrent::run([descriptor] { return syncToDisk(descriptor); });
  if (!synced || !file->commit()) {
    const QString error = file->errorString();
    discardFile(*file, path);
    qCWarning(lcStorage).noquote() << "saving a file failed:" << path << error;
    throw FileSaveError(QStringLiteral("%1: %2").arg(path, error).toStdString());
  }
  co_return QDir::toNativeSeparators(path);
}

void PendingSave::discard() {
  m_done = true;
  discardFile(*m_file, m_path);
}

void PendingSave::discardFile(QSaveFile &file, const QString &path) {
  // A cancelled save's commit removes its temporary file.
  if (file.isOpen()) {
    file.cancelWriting();
    file.commit();
  }
  QFile::remove(path);
}
