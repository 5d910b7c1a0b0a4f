#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The file and photo choosers of a window, behind one seam so flows that need a file run in
// tests without a native dialog. Each gives the chosen path, or none when cancelled.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // `nameFilters` as Qt writes them: "Spreadsheets (*.csv)".
  virtual QCoro::Task<std::optional<QString>> openFile(QWidget *context, QString title,
                                                       QStringList nameFilters) = 0;
  virtual QCoro::Task<std::optional<QString>> saveFile(QWidget *context, QString title,
                                                       QString suggestedName,
                                                       QStringList nameFilters) = 0;
  // An image file; `imagesLabel` is the translated name of the image filter.
  virtual QCoro::Task<std::optional<QString>> pickPhoto(QWidget *context, QString title,
                                                        QString imagesLabel) = 0;
};

// The platform's dialogs, window-modal and never blocking the event loop.
class SystemFileDialogs : public FileDialogs {
 public:
  QCoro::Task<std::optional<QString>> openFile(QWidget *context, QString title,
                                               QStringList nameFilters) override;
  QCoro::Task<std::optional<QString>> saveFile(QWidget *context, QString title,
                                               QString suggestedName,
                                               QStringList nameFilters) override;
  QCoro::Task<std::optional<QString>> pickPhoto(QWidget *context, QString title,
                                                QString imagesLabel) override;
};

// The dialogs of `context`'s window (its overlay layer holds them).
FileDialogs &fileDialogsOf(QWidget *context);
