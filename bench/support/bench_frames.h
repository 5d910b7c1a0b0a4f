#pragma once

#include "design/page_scaffold.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>

// What the screen benchmarks share: one painted frame, the peak memory, settling the layout
// and scrolling.
namespace {

inline void render(QWidget &window, QImage &frame) {
  QPainter painter(&frame);
  window.render(&painter);
}

inline double peakMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

// Starts the peak count again from what the process holds now, so a phase reports its own.
inline void resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

// Runs the event loop until the layout no longer changes: the content's height has been the
// same for a few turns, so the view scrolls over what a user would see.
inline void settle(QScrollArea &area) {
  int last = -1;
  int stable = 0;
  for (int turn = 0; turn < 200 && stable < 3; ++turn) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    const int height = area.widget() ? area.widget()->height() : 0;
    stable = height == last ? stable + 1 : 0;
    last = height;
  }
}

// Scrolls the page one step per frame, top to bottom and back, and times each paint.
inline void scrollFrames(benchmark::State &state, QWidget &window, PageScaffold &page) {
  QScrollBar *bar = page.scrollArea()->verticalScrollBar();
  QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
  QElapsedTimer clock;
  qint64 nanos = 0;
  double worst = 0;
  int direction = 1;
  for (auto _ : state) {
    int next = bar->value() + direction * 48;
    if (next >= bar->maximum() || next <= 0) direction = -direction;
    bar->setValue(std::clamp(next, 0, bar->maximum()));
    clock.start();
    render(window, frame);
    const qint64 spent = clock.nsecsElapsed();
    nanos += spent;
    worst = std::max(worst, spent / 1e6);
    benchmark::DoNotOptimize(frame.constBits());
  }
  state.counters["ms_per_frame"] = double(nanos) / 1e6 / double(state.iterations());
  state.counters["worst_ms"] = worst;
  state.counters["peak_MB"] = peakMegabytes();
}

}  // namespace
