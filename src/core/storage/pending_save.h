#pragma once

#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QString>

#include <memory>

class QTemporaryFile;

// A file the user asked for, written while its bytes come: they go to a hidden temporary file
// beside its name, which takes the first free form of that name only at commit(). Dropped
// before that (a failure, a cancel, a limit), it leaves nothing behind.
class PendingSave {
 public:
  // Fails with FileSaveError when the folder takes no file.
  PendingSave(QString folder, QString name);
  ~PendingSave();
  PendingSave(const PendingSave &) = delete;
  PendingSave &operator=(const PendingSave &) = delete;

  // Where the bytes are written.
  QIODevice &device();
  // A write was refused (a full disk, a folder gone).
  bool writeFailed() const;
  // Syncs the file to disk off the UI thread, then names it: `name`, or "name (1).ext" and so
  // on when that is taken, never replacing a file. Gives its native path. Fails with
  // FileSaveError, leaving nothing behind.
  QCoro::Task<QString> commit();

 private:
  QString m_folder;
  QString m_name;
  std::shared_ptr<QTemporaryFile> m_file;
  bool m_done = false;
};
