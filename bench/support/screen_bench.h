#pragma once

#include "design/app_fonts.h"
#include "design/kit_scroll_style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// What the list benchmarks share: the client's start, a frame as the window paints it, waiting
// for a screen to show its data, and how each figure grows with the list.
namespace screen_bench {

// The font and scroll bars the client itself starts with.
inline void startLikeClient() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}
inline void styleLikeClient() {
  if (registerAppFonts()) QApplication::setFont(QFont(kAppFontFamily));
  useKitScrollBars();
}

// Holds the window's own repaint back while the posted events run, so a frame paints once.
class HeldRepaint : public QObject {
 public:
  explicit HeldRepaint(QWidget &window) : m_window(window) { window.installEventFilter(this); }
  ~HeldRepaint() override { m_window.removeEventFilter(this); }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == &m_window && event->type() == QEvent::UpdateRequest) {
      m_held = true;
      return true;
    }
    return false;
  }

 private:
  QWidget &m_window;
  bool m_held = false;
};

// Counts the paint events of `window` and everything below it.
class PaintCount : public QObject {
 public:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

// One frame after an input: the posted events (layouts, deferred builds and deletions), then
// the window's own repaint of what changed through its backing store, once.
inline void finishFrame(QWidget &window) {
  {
    HeldRepaint held(window);
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QEvent request(QEvent::UpdateRequest);
  QApplication::sendEvent(&window, &request);
}

// Runs the event loop until `shown` holds and the content's height has stayed the same for a
// few turns, then paints once more; false when the screen never showed its data.
inline bool settleShown(QWidget &window, QScrollArea &area, const std::function<bool()> &shown,
                        int turns = 400) {
  int last = -1;
  int stable = 0;
  bool seen = false;
  for (int turn = 0; turn < turns && !(seen && stable >= 3); ++turn) {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    seen = seen || shown();
    const int height = area.widget() ? area.widget()->height() : 0;
    stable = height == last ? stable + 1 : 0;
    last = height;
  }
  finishFrame(window);
  return seen && shown();
}

// Scrolls one step per frame, top to bottom and back, timing each from the scroll to the
// painted window. Records a frame that did not move the view.
class ScrollFrames {
 public:
  ScrollFrames(QWidget &window, QScrollArea &area, int step = 48)
      : m_window(window), m_bar(*area.verticalScrollBar()), m_step(step) {}
  bool scrolls() const { return m_bar.maximum() > 0; }
  double frame() {
    const int before = m_bar.value();
    int next = before + m_direction * m_step;
    if (next >= m_bar.maximum() || next <= 0) m_direction = -m_direction;
    QElapsedTimer clock;
    clock.start();
    m_bar.setValue(std::clamp(next, 0, m_bar.maximum()));
    finishFrame(m_window);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (m_bar.value() == before) ++m_stuck;
    // Between frames the loop runs what waits for it (timers, work put off), untimed.
    QApplication::processEvents();
    return ms;
  }
  int stuck() const { return m_stuck; }

 private:
  QWidget &m_window;
  QScrollBar &m_bar;
  int m_step;
  int m_direction = 1;
  int m_stuck = 0;
};

// One scroll frame per iteration, timed by hand; the counters are the mean and the worst frame.
inline void timeScrollFrames(benchmark::State &state, ScrollFrames &frames,
                             const char *worstCounter) {
  double total = 0, worst = 0;
  for (auto _ : state) {
    const double spent = frames.frame();
    state.SetIterationTime(spent / 1e3);
    total += spent;
    worst = std::max(worst, spent);
  }
  if (frames.stuck() > 0) state.SkipWithError("a frame did not move the view");
  state.counters["ms_per_frame"] = total / double(state.iterations());
  state.counters[worstCounter] = worst;
}

// Each figure of a benchmark by list size, printed at the end with its growth over the
// smallest size.
class Growth {
 public:
  static Growth &table() {
    static Growth growth;
    return growth;
  }
  void record(const std::string &benchmark, const std::string &figure, int size, double value) {
    m_figures[{benchmark, figure}][size] = value;
  }
  // Reads the counters of a finished benchmark run.
  void record(const std::string &benchmark, const benchmark::State &state,
              std::initializer_list<const char *> figures) {
    const int size = int(state.range(0));
    for (const char *figure : figures) {
      const auto it = state.counters.find(figure);
      if (it != state.counters.end()) record(benchmark, figure, size, double(it->second));
    }
  }
  void print() const {
    if (m_figures.empty()) return;
    std::printf("\nHow each figure grows with the list (value, and times the smallest list's):\n");
    for (const auto &[key, bySize] : m_figures) {
      std::printf("  %-34s %-20s", key.first.c_str(), key.second.c_str());
      const double first = bySize.begin()->second;
      for (const auto &[size, value] : bySize)
        std::printf("  %6d: %9.2f (%5.2f x)", size, value, first > 0 ? value / first : 0.0);
      std::printf("\n");
    }
  }

 private:
  std::map<std::pair<std::string, std::string>, std::map<int, double>> m_figures;
};

// Runs the registered benchmarks and prints the growth table.
inline int runBenchmarks(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Growth::table().print();
  return 0;
}

}  // namespace screen_bench
