/*
 * Sets the top-level window's title, minimum size and opening size.
 */
#include "app/main_window.h"

MainWindow::MainWindow(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Zelpo"));
  setMinimumSize(420, 640);
  resize(1280, 820);
}
