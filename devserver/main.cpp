// zelpo-devserver: the development server on its own, for the demo and for manual testing.
#include "dev_server.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

// Exits with 2 for a bad option value and 1 when the server cannot start; otherwise the exit code
// is that of the event loop.
int main(int argc, char **argv) {
  // The PDF exports lay out text, which needs a GUI application; no screen is ever used.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform plugin is chosen while this object is built, so the variable has to be set before
  // it. A value already in the environment is kept.
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("zelpo-devserver"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Zelpo development server"));
  parser.addHelpOption();
  const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                QStringLiteral("address"), QStringLiteral("127.0.0.1"));
  const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0 picks one)."),
                                QStringLiteral("port"), QStringLiteral("8787"));
  const QCommandLineOption seed(QStringLiteral("seed"),
                                QStringLiteral("Seed file (default: the built-in demo)."),
                                QStringLiteral("path"));
  const QCommandLineOption lifetime(QStringLiteral("access-token-lifetime"),
                                    QStringLiteral("Access-token lifetime in seconds."),
                                    QStringLiteral("seconds"), QStringLiteral("900"));
  const QCommandLineOption testControl(QStringLiteral("test-control"),
                                       QStringLiteral("Open the /__test/ control paths."));
  parser.addOptions({host, port, seed, lifetime, testControl});
  // Ends the program itself for --help and for unknown options, so the code below sees only
  // options that are declared above.
  parser.process(app);

  QTextStream err(stderr);
  DevServerOptions options;
  options.testControl = parser.isSet(testControl);
  options.seedPath = parser.value(seed);
  // Takes a numeric address only: a name such as "localhost" is not looked up, gives a null
  // address and is refused below.
  options.address = QHostAddress(parser.value(host));
  bool ok = false;
  const double seconds = parser.value(lifetime).toDouble(&ok);
  if (!ok || seconds <= 0 || options.address.isNull()) {
    err << "zelpo-devserver: bad --access-token-lifetime or --host\n";
    return 2;
  }
  // Fractions of a second count: "1.5" becomes 1500 ms.
  options.accessTokenLifetime = std::chrono::milliseconds(qint64(seconds * 1000));
  const uint wantedPort = parser.value(port).toUInt(&ok);
  // The range is checked before the cast to quint16, where 65536 would turn into 0 and silently
  // ask for any port.
  if (!ok || wantedPort > 65535) {
    err << "zelpo-devserver: bad --port\n";
    return 2;
  }

  DevServer server(options);
  const quint16 bound = server.start(quint16(wantedPort));
  // 0 can stand for failure because a listening server has a real port, even when 0 was asked for.
  if (bound == 0) {
    err << "zelpo-devserver: " << server.errorString() << '\n';
    return 1;
  }
  // Qt::endl flushes, so a program reading this output through a pipe gets the line before the
  // event loop starts.
  QTextStream(stdout) << "zelpo-devserver listening on " << server.baseUrl().toString()
                      << (options.testControl ? " (test control on)" : "") << Qt::endl;
  // The server is declared after the application and so is destroyed before it, once the loop has
  // ended.
  return app.exec();
}
