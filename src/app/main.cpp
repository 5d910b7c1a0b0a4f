#include "app/client_start.h"

#include <QApplication>

int main(int argc, char **argv) {
  prepareApplication();
  QApplication app(argc, argv);
  ClientStart client;
  return QApplication::exec();
}
