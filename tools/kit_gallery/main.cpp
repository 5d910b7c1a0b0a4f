/*
 * Command-line tool that turns its options into GalleryOptions, builds the window, lets it run
 * briefly and saves a picture of it. Options are checked before the window is built, and a failure
 * prints one line to stderr and exits with 2. The order show, finish, settle, grab matters,
 * because overlays open on a shown window and need time to animate.
 */
#include "gallery_screens.h"

#include "design/app_fonts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

// Renders one screen of the design kit to a PNG, without a server or a session.
int main(int argc, char **argv) {
  // Must precede QApplication, which picks the platform plugin in its constructor. A value already
  // in the environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Renders a screen of the Zelpo design kit to PNG."));
  cli.addHelpOption();
  const QCommandLineOption screen(QStringLiteral("screen"),
                                  QStringLiteral("controls, surfaces, ambient, scaffold, toast, sheet, dialog or blocks"),
                                  QStringLiteral("name"), QStringLiteral("controls"));
  const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("light or dark"),
                                 QStringLiteral("mode"), QStringLiteral("light"));
  const QCommandLineOption quality(QStringLiteral("quality"),
                                   QStringLiteral("full, reduced or solid"),
                                   QStringLiteral("level"), QStringLiteral("full"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("window size, WxH"),
                                QStringLiteral("size"), QStringLiteral("1280x820"));
  const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG to write"),
                               QStringLiteral("file"));
  cli.addOptions({screen, theme, quality, size, out});
  // Ends the process itself for --help or an unknown option.
  cli.process(app);

  auto fail = [](const QString &message) {
    QTextStream(stderr) << "kit_gallery: " << message << '\n';
    return 2;
  };
  GalleryOptions options;
  options.screen = cli.value(screen);
  const QString mode = cli.value(theme);
  if (mode != QLatin1String("light") && mode != QLatin1String("dark"))
    return fail(QStringLiteral("--theme must be light or dark"));
  options.brightness = mode == QLatin1String("dark") ? Brightness::dark : Brightness::light;
  const auto level = glassQualityFromName(cli.value(quality));
  if (!level) return fail(QStringLiteral("--quality must be full, reduced or solid"));
  options.quality = *level;
  const QStringList wh = cli.value(size).split(QLatin1Char('x'));
  bool okW = false, okH = false;
  // Anything but two parts leaves both flags false and is rejected below: "1280" gives one part,
  // "1x2x3" three. The separator is a lowercase x.
  if (wh.size() == 2) options.size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
  // Both sides must lie between 1 and 8192, limits included.
  if (!okW || !okH || options.size.width() < 1 || options.size.height() < 1 ||
      options.size.width() > 8192 || options.size.height() > 8192)
    return fail(QStringLiteral("--size must be WxH, for example 1280x820"));
  if (!cli.isSet(out)) return fail(QStringLiteral("--out is required"));

  // Comes before the window is built, so the theme's fonts can be found by then.
  registerAppFonts();
  // Declared after `app`, so the window is destroyed before it, as Qt requires of widgets.
  auto window = buildGalleryWindow(options);
  if (!window) return fail(QStringLiteral("unknown screen %1").arg(options.screen));
  window->show();
  // Delivers the pending show and layout events, so overlays open on a window that has its final
  // geometry.
  QApplication::processEvents();
  finishGalleryWindow(window.get(), options);
  // Lets entrances and fades finish before the picture is taken.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // The format is given, so the file is a PNG whatever its extension. grab() draws the window and
  // its child widgets, not separate top-level windows.
  if (!window->grab().save(cli.value(out), "PNG"))
    return fail(QStringLiteral("cannot write %1").arg(cli.value(out)));
  return 0;
}
