#include "app/client_start.h"
#include "core/api/api_base_url.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv) {
  prepareApplication();
  QApplication app(argc, argv);
  // A build that would send sign-ins in the clear to another machine does not start.
  if (const std::optional<QString> refusal = endpointRefusal(apiBaseUrl())) {
    std::fprintf(stderr, "zelpo: the API endpoint %s\n", qPrintable(*refusal));
    return 2;
  }
  ClientStart client;
  return QApplication::exec();
}
