#include "app/toolkit_translator.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/file_dialogs.h"
#include "design/glass_text_field.h"

#include "printers.h"
#include "run_task.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList menuTexts(QLineEdit *input) {
  std::unique_ptr<QMenu> menu(input->createStandardContextMenu());
  QStringList texts;
  for (const QAction *action : menu->actions())
    if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
  return texts;
}

QFileDialog *shownFileDialog() {
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
      return dialog;
  return nullptr;
}

QString labelText(const QFileDialog *dialog, const char *name) {
  const auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

TEST(ToolkitTranslator, QtOwnTextsFollowTheClientsLanguage) {
  QStandardPaths::setTestModeEnabled(true);
  StateScope scope;
  Translations translations(scope, QStringLiteral("de_DE"));
  ASSERT_EQ(translations.locale(), "de");
  ToolkitTranslator toolkit(translations);

  GlassTextField field;
  field.setText(QStringLiteral("Tisch 4"));
  EXPECT_TRUE(menuTexts(field.input()).contains(QStringLiteral("&Rückgängig")))
      << menuTexts(field.input()).join(u' ').toStdString();

  // The real dialog of the kit, as a screen opens it.
  QWidget page;
  page.show();
  SystemFileDialogs dialogs;
  QCoro::Task<std::optional<QString>> picked =
      dialogs.openFile(&page, QStringLiteral("Datei"), {QStringLiteral("CSV (*.csv)")});
  ASSERT_TRUE(testing_support::waitUntil([] { return shownFileDialog() != nullptr; }));
  QFileDialog *dialog = shownFileDialog();
  EXPECT_EQ(labelText(dialog, "lookInLabel"), "Suchen in:");
  EXPECT_EQ(labelText(dialog, "fileTypeLabel"), "Dateien des Typs:");

  // A change of language reaches Qt's texts, the open dialog's included.
  translations.setAppLocale(QStringLiteral("fr"));
  QCoreApplication::processEvents();
  EXPECT_EQ(labelText(dialog, "lookInLabel"), "Voir dans :");
  EXPECT_TRUE(menuTexts(field.input()).contains(QStringLiteral("&Annuler")))
      << menuTexts(field.input()).join(u' ').toStdString();

  dialog->reject();
  EXPECT_EQ(testing_support::runTask(std::move(picked)), std::nullopt);
}

// Qt reads the direction of the whole application from its Arabic texts; the client keeps its
// direction per window, so the application stays left to right (every painter of a widget
// takes the application's direction) while Qt's own windows open in the direction of the window
// they open from.
TEST(ToolkitTranslator, ArabicTextsLeaveTheDirectionToEachWindow) {
  QStandardPaths::setTestModeEnabled(true);
  StateScope scope;
  Translations translations(scope, QStringLiteral("ar"));
  ToolkitTranslator toolkit(translations);
  QCoreApplication::processEvents();
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);

  QWidget page;
  page.setLayoutDirection(Qt::RightToLeft);
  auto *field = new GlassTextField;
  field->setParent(&page);
  page.show();
  std::unique_ptr<QMenu> menu(field->input()->createStandardContextMenu());
  menu->ensurePolished();
  EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft);

  SystemFileDialogs dialogs;
  QCoro::Task<std::optional<QString>> picked =
      dialogs.openFile(&page, QStringLiteral("ملف"), {QStringLiteral("CSV (*.csv)")});
  ASSERT_TRUE(testing_support::waitUntil([] { return shownFileDialog() != nullptr; }));
  QFileDialog *dialog = shownFileDialog();
  EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
  dialog->reject();
  EXPECT_EQ(testing_support::runTask(std::move(picked)), std::nullopt);

  // An English window beside it keeps Qt's windows left to right.
  QWidget english;
  auto *other = new GlassTextField;
  other->setParent(&english);
  english.show();
  std::unique_ptr<QMenu> otherMenu(other->input()->createStandardContextMenu());
  otherMenu->ensurePolished();
  EXPECT_EQ(otherMenu->layoutDirection(), Qt::LeftToRight);
}

}  // namespace
