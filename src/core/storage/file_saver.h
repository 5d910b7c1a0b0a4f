#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>

#include <stdexcept>

// The file system refused a save; what() holds its message.
class FileSaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

 private:
  QString m_downloads;
  QString m_documents;
};
