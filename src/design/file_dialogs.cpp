#include "design/file_dialogs.h"

#include "design/overlay_layer.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace {

// Holds a dialog's answer beyond the dialog: the signal the coroutine awaits is queued, and a
// queued call to a deleted dialog is dropped, so the dialog itself cannot be what is awaited.
class DialogAnswer : public QObject {
  Q_OBJECT
 public:
  std::optional<QString> path;
  bool given = false;

  void give(std::optional<QString> answer) {
    if (given) return;
    given = true;
    path = std::move(answer);
    emit ready();
  }

 signals:
  void ready();
};

QCoro::Task<std::optional<QString>> runDialog(QPointer<QFileDialog> dialog) {
  DialogAnswer answer;
  // Read while the dialog exists; a window closed under it ends the wait with no file.
  QObject::connect(dialog, &QDialog::finished, &answer, [&answer, dialog](int result) {
    const QStringList files = dialog ? dialog->selectedFiles() : QStringList();
    if (result == QDialog::Accepted && !files.isEmpty())
      answer.give(files.constFirst());
    else
      answer.give(std::nullopt);
  });
  QObject::connect(dialog, &QObject::destroyed, &answer, [&answer] { answer.give(std::nullopt); });
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
  if (!answer.given) co_await qCoro(&answer, &DialogAnswer::ready);
  if (dialog) dialog->deleteLater();
  co_return answer.path;
}

QFileDialog *makeDialog(QWidget *context, const QString &title, const QStringList &filters) {
  auto *dialog = new QFileDialog(context ? context->window() : nullptr, title);
  if (!filters.isEmpty()) dialog->setNameFilters(filters);
  return dialog;
}

// Where photos are kept, else the home folder; never the process's working folder.
QString picturesFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

}  // namespace

QCoro::Task<std::optional<QString>> SystemFileDialogs::openFile(QWidget *context, QString title,
                                                                QStringList nameFilters) {
  auto *dialog = makeDialog(context, title, nameFilters);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  return runDialog(dialog);
}

QCoro::Task<std::optional<QString>> SystemFileDialogs::saveFile(QWidget *context, QString title,
                                                                QString suggestedName,
                                                                QStringList nameFilters) {
  auto *dialog = makeDialog(context, title, nameFilters);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->selectFile(suggestedName);
  return runDialog(dialog);
}

QCoro::Task<std::optional<QString>> SystemFileDialogs::pickPhoto(QWidget *context, QString title,
                                                                 QString imagesLabel) {
  auto *dialog =
      makeDialog(context, title, {imagesLabel + QStringLiteral(" (*.png *.jpg *.jpeg *.webp)")});
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setDirectory(picturesFolder());
  return runDialog(dialog);
}

FileDialogs &fileDialogsOf(QWidget *context) {
  return OverlayLayer::of(context).fileDialogs();
}

#include "file_dialogs.moc"
