#include "design/file_dialogs.h"

#include "design/overlay_layer.h"

#include <QCoro/QCoroSignal>
#include <QFileDialog>
#include <QPointer>

namespace {

QCoro::Task<std::optional<QString>> runDialog(QPointer<QFileDialog> dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
    co_return std::nullopt;
  co_return dialog->selectedFiles().constFirst();
}

QFileDialog *makeDialog(QWidget *context, const QString &title, const QStringList &filters) {
  auto *dialog = new QFileDialog(context ? context->window() : nullptr, title);
  if (!filters.isEmpty()) dialog->setNameFilters(filters);
  return dialog;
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
  return runDialog(dialog);
}

FileDialogs &fileDialogsOf(QWidget *context) {
  return OverlayLayer::of(context).fileDialogs();
}
