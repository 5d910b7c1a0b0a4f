#include "core/storage/pending_save.h"

#include "core/storage/file_saver.h"
#include "core/storage/safe_file_name.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {
// Enough for any real use; it stops a loop over a folder that refuses every name.
constexpr int kMaxNumberedNames = 1000;

bool syncToDisk(int descriptor) {
#ifdef Q_OS_WIN
  return _commit(descriptor) == 0;
#else
  return ::fsync(descriptor) == 0;
#endif
}
}  // namespace

PendingSave::PendingSave(QString folder, QString name)
    : m_folder(std::move(folder)),
      m_name(std::move(name)),
      m_file(std::make_shared<QTemporaryFile>(
          QDir(m_folder).filePath(u'.' + m_name + QStringLiteral(".XXXXXX.part")))) {
  if (!m_file->open()) failSave(QStringLiteral("%1: %2").arg(m_folder, m_file->errorString()));
}

PendingSave::~PendingSave() {
  if (!m_done) m_file->remove();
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
  const std::shared_ptr<QTemporaryFile> file = m_file;
  const QDir folder(m_folder);
  const QString name = m_name;
  // The sync may take long for a large file: it runs off the UI thread on the bare descriptor,
  // as a QObject stays on its own thread.
  bool synced = file->error() == QFileDevice::NoError && file->flush();
  const int descriptor = file->handle();
  if (synced && descriptor >= 0)
    synced = co_await QtConcurrent::run([descriptor] { return syncToDisk(descriptor); });
  if (!synced) {
    const QString error = file->errorString();
    file->remove();
    failSave(QStringLiteral("%1: %2").arg(folder.filePath(name), error));
  }
  // A rename never replaces a file, so a name another save took meanwhile is passed over.
  for (int n = 0; n <= kMaxNumberedNames; ++n) {
    const QString path = folder.filePath(n == 0 ? name : numberedFileName(name, n));
    if (QFile::exists(path)) continue;
    if (file->rename(path)) {
      file->setAutoRemove(false);
      co_return QDir::toNativeSeparators(path);
    }
    if (!QFile::exists(path)) {
      const QString error = file->errorString();
      file->remove();
      failSave(QStringLiteral("%1: %2").arg(path, error));
    }
  }
  file->remove();
  failSave(QStringLiteral("No free file name for %1 in %2").arg(name, folder.path()));
}
