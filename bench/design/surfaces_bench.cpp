#include "gallery_screens.h"

#include "design/app_fonts.h"
#include "design/kit_context.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// One full 1280 x 820 frame of the surfaces screen (panels, frosted panels and a sheet over
// content) on the ambient background, painted the way the backing store paints a window.
void paintFrame(benchmark::State &state, GlassQuality quality) {
  GalleryOptions options;
  options.screen = QStringLiteral("surfaces");
  options.quality = quality;
  auto window = buildGalleryWindow(options);
  window->show();
  // The first frame, and the work it leaves for the turns after it (the page backdrop's
  // full-size copy), as a shown window goes through before the frames that follow.
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer clock;
  qint64 nanos = 0;
  for (auto _ : state) {
    clock.start();
    QPainter painter(&frame);
    window->render(&painter);
    painter.end();
    nanos += clock.nsecsElapsed();
    benchmark::DoNotOptimize(frame.constBits());
  }
  // Wall time per frame: the raster engine scales images on worker threads too.
  state.counters["shadow_blurs"] = KitContext::of(window.get()).shadows().renders();
  state.counters["ms_per_frame"] = static_cast<double>(nanos) / 1e6 / state.iterations();
}

void BM_SurfacesFrameFull(benchmark::State &s) {
  paintFrame(s, GlassQuality::full);
}
void BM_SurfacesFrameReduced(benchmark::State &s) {
  paintFrame(s, GlassQuality::reduced);
}
void BM_SurfacesFrameSolid(benchmark::State &s) {
  paintFrame(s, GlassQuality::solid);
}
BENCHMARK(BM_SurfacesFrameFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfacesFrameReduced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfacesFrameSolid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  registerAppFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
