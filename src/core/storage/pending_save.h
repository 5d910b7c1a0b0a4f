#pragma once

#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QString>

#include <memory>

class QSaveFile;

// A file the user asked for, written while its bytes come: they go to a temporary file
// beside its name, which takes the file's place only at commit(). Dropped before that (a
// failure, a cancel, a limit), it leaves nothing behind, the reserved name included.
class PendingSave {
 public:
  // `path` is the reserved, empty file the save will replace.
  explicit PendingSave(QString path);
  ~PendingSave();
  PendingSave(const PendingSave &) = delete;
  PendingSave &operator=(const PendingSave &) = delete;

  // Where the bytes are written.
  QIODevice &device();
  // A write was refused (a full disk, a folder gone).
  bool writeFailed() const;
  // Syncs the file to disk off the UI thread and puts it in place; gives its native path.
  // Fails with FileSaveError, leaving nothing behind.
  QCoro::Task<QString> commit();

 private:
  void discard();
  static void discardFile(QSaveFile &file, const QString &path);

  QString m_path;
  std::shared_ptr<QSaveFile> m_file;
  bool m_done = false;
};
