/*
 * Drives the system file dialogs through Qt's own QFileDialog widget and checks the path, or the
 * absence of one, that comes back. Each test starts a dialog coroutine through `ask`, which stores
 * the outcome in a shared DialogRun, then finds the dialog among the window's children with
 * `shownDialog` and acts on it. The coroutine finishes while events are processed, so a test waits
 * for `done` before it reads `answer`.
 */
#include "design/file_dialogs.h"
#include "support/printers.h"
#include "support/run_task.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::waitUntil;

namespace {

// Qt's own dialog of `window` once it is shown.
QFileDialog *shownDialog(QWidget &window) {
  QFileDialog *found = nullptr;
  // The pointer is looked up afresh on each poll, because the dialog may not exist yet when the
  // wait begins.
  waitUntil([&] {
    found = window.findChild<QFileDialog *>();
    return found && found->isVisible();
  });
  // The wait may also have run out with a dialog found but still hidden, so visibility is checked
  // again and such a dialog counts as none.
  return found && found->isVisible() ? found : nullptr;
}

// A dialog asked for, then answered as a user would, giving what the helper returned.
struct DialogRun {
  // Empty both before the dialog has ended and after a cancel; `done` tells the two apart.
  std::optional<QString> answer;
  bool done = false;
};

// Both parameters are taken by value so that they live in the coroutine's frame: callers drop the
// returned task, and a test that gives up early leaves the coroutine a DialogRun it can still
// write to.
QCoro::Task<> ask(QCoro::Task<std::optional<QString>> dialog, std::shared_ptr<DialogRun> run) {
  run->answer = co_await std::move(dialog);
  // Set after the answer, so whoever sees `done` can read a finished `answer`.
  run->done = true;
}

class FileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.isValid());
    window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Gives the full path of a one-byte file in the temporary folder, for dialogs that have to pick
  // something that exists.
  QString existingFile(const QString &name) {
    const QString path = QDir(files.path()).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return path;
  }

  // Opens a dialog through `open`, lets `answer` act on it and waits for the helper's result.
  std::shared_ptr<DialogRun> run(
      const std::function<QCoro::Task<std::optional<QString>>(SystemFileDialogs &)> &open,
      const std::function<void(QFileDialog *)> &answer) {
    auto result = std::make_shared<DialogRun>();
    ask(open(dialogs), result);
    QFileDialog *dialog = shownDialog(*window);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return result;
    // Becomes null when the dialog is destroyed, which is how the wait below notices its release
    // without touching a dead object.
    QPointer<QFileDialog> watched(dialog);
    // A native dialog has no line to type in; this platform must give Qt's own widget.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(name, nullptr);
    if (!name) return result;
    answer(dialog);
    EXPECT_TRUE(waitUntil([&] { return result->done; }));
    // Waiting for the release also matters to the next call on the same window: `shownDialog`
    // searches the window's children and could otherwise find the previous dialog.
    EXPECT_TRUE(waitUntil([&] { return !watched; })) << "the dialog is never released";
    return result;
  }

  // Enters a path and clicks the accepting button. A failed ASSERT here leaves this function
  // alone; `run` then goes on to its own waits.
  static void typePath(QFileDialog *dialog, const QString &path) {
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // Put into the name line as a paste would (the dialog then opens the file's folder and
    // keeps the name alone in the line).
    name->setFocus();
    name->setText(path);
    // The completer's list may be open over the line and take a Return; the button cannot.
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPushButton *accept = nullptr;
    // Without a button box the loop runs over an empty list, `accept` stays null and the assertion
    // below reports it.
    for (QAbstractButton *button : buttons ? buttons->buttons() : QList<QAbstractButton *>())
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
        accept = qobject_cast<QPushButton *>(button);
    ASSERT_NE(accept, nullptr);
    ASSERT_TRUE(accept->isEnabled());
    QTest::mouseClick(accept, Qt::LeftButton);
  }

  // Members are destroyed in reverse order, so the window and the dialogs it owns go before
  // `dialogs`.
  SystemFileDialogs dialogs;
  std::unique_ptr<QWidget> window;
  QTemporaryDir files;
};

TEST_F(FileDialogsTest, TypedPathAndAcceptGiveThatFileAndCancelGivesNone) {
  const QString photo = existingFile(QStringLiteral("photo.png"));
  const QString sheet = existingFile(QStringLiteral("sheet.csv"));
  // This file is not created, since a save onto an existing one can bring up Qt's question about
  // replacing it.
  const QString saved = QDir(files.path()).filePath(QStringLiteral("report.csv"));
  struct Case {
    const char *name;
    std::function<QCoro::Task<std::optional<QString>>(SystemFileDialogs &)> open;
    std::function<void(QFileDialog *)> answer;
    std::optional<QString> expected;
  };
  QWidget *w = window.get();
  const std::vector<Case> cases = {
      {"photo",
       [w](SystemFileDialogs &d) {
         return d.pickPhoto(w, QStringLiteral("Add"), QStringLiteral("Images"));
       },
       [photo](QFileDialog *d) { typePath(d, photo); }, photo},
      {"open",
       [w](SystemFileDialogs &d) {
         return d.openFile(w, QStringLiteral("Open"), {QStringLiteral("Sheets (*.csv)")});
       },
       [sheet](QFileDialog *d) { typePath(d, sheet); }, sheet},
      {"save",
       [w](SystemFileDialogs &d) {
         return d.saveFile(w, QStringLiteral("Save"), QStringLiteral("report.csv"),
                           {QStringLiteral("Sheets (*.csv)")});
       },
       [saved](QFileDialog *d) { typePath(d, saved); }, saved},
      {"cancelled",
       [w](SystemFileDialogs &d) {
         return d.openFile(w, QStringLiteral("Open"), {QStringLiteral("Sheets (*.csv)")});
       },
       [](QFileDialog *d) { d->reject(); }, std::nullopt}};
  for (const Case &c : cases) {
    const auto result = run(c.open, c.answer);
    // Checked before the answer, because the cancelled case expects an empty optional and a run
    // that had not ended would hold one too.
    ASSERT_TRUE(result->done) << c.name;
    EXPECT_EQ(result->answer, c.expected) << c.name;
  }
}

TEST_F(FileDialogsTest, PhotoDialogStartsInThePicturesFolderOrHome) {
  auto result = std::make_shared<DialogRun>();
  ask(dialogs.pickPhoto(window.get(), QStringLiteral("Add"), QStringLiteral("Images")), result);
  QFileDialog *dialog = shownDialog(*window);
  ASSERT_NE(dialog, nullptr);
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QString expected =
      !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
  // Canonical paths are compared so that a symbolic link in either path makes no difference.
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(expected).canonicalPath());
  dialog->reject();
  EXPECT_TRUE(waitUntil([&] { return result->done; }));
}

TEST_F(FileDialogsTest, WindowClosedUnderAnOpenDialogEndsTheWaitWithNone) {
  auto result = std::make_shared<DialogRun>();
  ask(dialogs.openFile(window.get(), QStringLiteral("Open"), {}), result);
  ASSERT_NE(shownDialog(*window), nullptr);
  // Destroys the dialog along with its parent window while the coroutine is still waiting; the
  // wait has to end by itself, with no button pressed.
  window.reset();
  EXPECT_TRUE(waitUntil([&] { return result->done; }));
  EXPECT_EQ(result->answer, std::nullopt);
}

}  // namespace
