// Cold start to the first painted login frame: each iteration starts the probe as a new
// process with an empty configuration folder and times it from the spawn to its report, next
// to an empty window of the same size started the same way.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

// A launch right after another finds the X server still tearing down the last client's window
// (some 30 ms here), which adds to both figures alike and so pulls their ratio towards 1. A
// user's start finds the server idle; so does every launch here.
constexpr std::chrono::milliseconds kSettle{200};

struct Launch {
  bool ok = false;
  double wallMs = 0;
  double inProcessMs = 0;
  long peakKb = 0;
  std::string error;
};

// The environment of a first run on `platform`: nothing stored in its own folders.
std::vector<std::string> environmentFor(const std::string &platform,
                                        const std::filesystem::path &home) {
  std::vector<std::string> env;
  for (char **entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    if (text.rfind("QT_QPA_PLATFORM=", 0) == 0 || text.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
        text.rfind("XDG_DATA_HOME=", 0) == 0 || text.rfind("XDG_CACHE_HOME=", 0) == 0)
      continue;
    env.push_back(text);
  }
  env.push_back("QT_QPA_PLATFORM=" + platform);
  env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
  return env;
}

Launch launchProbe(const std::string &program, const std::string &platform) {
  std::this_thread::sleep_for(kSettle);
  Launch launch;
  char folder[] = "/tmp/zelpo-cold-XXXXXX";
  if (!mkdtemp(folder)) return {false, 0, 0, 0, "mkdtemp failed"};
  const std::filesystem::path home(folder);
  std::vector<std::string> env = environmentFor(platform, home);
  std::vector<char *> envp;
  for (std::string &entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) return {false, 0, 0, 0, "pipe failed"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string path = program;
  char *argv[] = {path.data(), nullptr};

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return {false, 0, 0, 0, "cannot start " + program};
  }

  std::string line;
  pollfd wait{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0) {
    char buffer[256];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, size_t(got));
  }
  const auto painted = std::chrono::steady_clock::now();
  close(out[0]);
  // A probe that never reports must not hang the benchmark.
  if (line.find('\n') == std::string::npos) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  std::filesystem::remove_all(home);

  if (std::sscanf(line.c_str(), "first_frame in_process_ms=%lf peak_kb=%ld", &launch.inProcessMs,
                  &launch.peakKb) != 2)
    return {false, 0, 0, 0, "the probe reported no frame: " + line};
  launch.ok = true;
  launch.wallMs = std::chrono::duration<double, std::milli>(painted - start).count();
  return launch;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration starts the client and then the empty window, so both see the same load.
void coldStart(benchmark::State &state, const std::string &platform) {
  if (platform == "xcb" && !std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb for the xcb figures");
    return;
  }
  double peakMb = 0;
  double emptyPeakMb = 0;
  std::vector<double> inProcessMs;
  std::vector<double> clientMs;
  std::vector<double> emptyMs;
  std::vector<double> ratios;
  for (auto _ : state) {
    const Launch launch = launchProbe(COLD_START_PROBE, platform);
    const Launch empty = launchProbe(EMPTY_WINDOW_PROBE, platform);
    if (!launch.ok || !empty.ok) {
      state.SkipWithError((launch.ok ? empty : launch).error.c_str());
      return;
    }
    state.SetIterationTime(launch.wallMs / 1000.0);
    peakMb = std::max(peakMb, double(launch.peakKb) / 1024.0);
    emptyPeakMb = std::max(emptyPeakMb, double(empty.peakKb) / 1024.0);
    inProcessMs.push_back(launch.inProcessMs);
    clientMs.push_back(launch.wallMs);
    emptyMs.push_back(empty.wallMs);
    ratios.push_back(launch.wallMs / empty.wallMs);
  }
  // Medians: one run held up by the machine's load must not move the figures.
  state.counters["peak_MB"] = peakMb;
  state.counters["empty_peak_MB"] = emptyPeakMb;
  state.counters["median_ms"] = median(clientMs);
  state.counters["from_main_ms"] = median(inProcessMs);
  state.counters["empty_ms"] = median(emptyMs);
  state.counters["ratio"] = median(ratios);
}

}  // namespace

BENCHMARK_CAPTURE(coldStart, offscreen, std::string("offscreen"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(coldStart, xcb, std::string("xcb"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK_MAIN();
