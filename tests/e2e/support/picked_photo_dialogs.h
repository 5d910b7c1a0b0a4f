#pragma once

#include "design/file_dialogs.h"

#include <QString>

// The window's system dialogs as a user answers them: every photo pick takes one file, every
// other dialog is cancelled.
class PickedPhotoDialogs : public FileDialogs {
 public:
  explicit PickedPhotoDialogs(QString path) : m_path(std::move(path)) {}

  QCoro::Task<std::optional<QString>> openFile(QWidget *, QString, QStringList) override {
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<QString>> saveFile(QWidget *, QString, QString, QStringList) override {
    co_return std::nullopt;
  }
  QCoro::Task<std::optional<QString>> pickPhoto(QWidget *, QString, QString) override {
    co_return m_path;
  }

 private:
  QString m_path;
};
