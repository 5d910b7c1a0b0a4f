#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>

#include <memory>
#include <stdexcept>

class PendingSave;

// The file system refused a save; what() holds its message.
class FileSaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Logs the refusal, then raises it as a FileSaveError.
[[noreturn]] void failSave(const QString &message);

// Writes files for the user (QR images, report exports) into Downloads, or Documents when
// there is no Downloads folder. One instance per scope; tests put their folders in place.
class FileSaver {
 public:
  FileSaver();
  FileSaver(QString downloadsFolder, QString documentsFolder);
  virtual ~FileSaver();

  // Saves under a safe form of `fileName`, numbered when taken ("name (1).ext"), and gives
  // the full path written. Fails with FileSaveError. `anchor` (the control that asked, in
  // window coordinates) is for platforms with a share sheet; the desktop needs none.
  virtual QCoro::Task<QString> saveFile(QString fileName, QByteArray bytes, QRect anchor);
  // The same place and name for a file written as its bytes come (a download): nothing shows
  // under the name until the save is committed. Fails with FileSaveError.
  virtual std::unique_ptr<PendingSave> beginSave(QString fileName);

 private:
  QString m_downloads;
  QString m_documents;
};
