// The program with a stopwatch around its command dispatcher, for the whole-app benchmarks
// driven by bench/src/app_bench.mjs. Timing is native (steady clock, microseconds): the page's
// own clock has a resolution of 1 ms.
//
// A script of this build's own runs in every page right after the shell's page script:
//   * at once it calls `bench_first_script`, whose first arrival is recorded on the wall clock,
//     so the driver can tell the time from exec;
//   * in `main`, once the page has loaded and settled, `get_startup_args` starts a measurement,
//     1,001 sequential `get_pending_file` calls follow (the gaps between their arrivals are
//     round trips), on the last of them the program sends 1,000 "bench:tick" events to the
//     window, and the page answers the 1,000th tick with `get_startup_args`.
// Figures go to the file named by VYR_BENCH_OUT as JSON.
//
// With VYR_BENCH_WINDOWS=<n>, the probe in `main` opens and closes n windows one after the
// other instead (each new window closes itself once its diagram is painted), and the figures
// are this process's memory before and after the cycles (see bench/src/windows_bench.mjs).
//
// `bench_trim` calls malloc_trim and answers the process's anonymous resident memory before and
// after (bench/src/used_windows_bench.mjs, which drives the program through WebDriver).
//
// With VYR_BENCH_PAGE_SCRIPT set, that script runs in every page instead of the probe above
// (the peer comparison, bench/src/compare.mjs, puts its paint probe there).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

#include <malloc.h>

#include <nlohmann/json.hpp>

#include "commands/handle_invoke.hpp"
#include "lib/run.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kRoundTrips = 1000;
constexpr int kBurst = 1000;

struct Stopwatch {
  std::mutex mutex;
  enum class Phase { idle, round_trips, burst } phase = Phase::idle;
  std::vector<Clock::time_point> arrivals;
  Clock::time_point burst_started;
  nlohmann::json figures = nlohmann::json::object();
};

Stopwatch& stopwatch() {
  static Stopwatch watch;
  return watch;
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// Under the stopwatch's lock.
void write_figures(const Stopwatch& watch) {
  if (const char* out = std::getenv("VYR_BENCH_OUT")) {
    std::ofstream(out) << watch.figures.dump(2) << "\n";
  }
}

// Resident, proportional and private set size of this process, in KiB.
nlohmann::json own_memory() {
  auto field = [](const char* file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
    }
    return 0L;
  };
  // Private pages (USS) are what the process alone keeps: PSS also moves with how many other
  // processes on the machine map the same libraries.
  const long uss = field("/proc/self/smaps_rollup", "Private_Clean:") + field("/proc/self/smaps_rollup", "Private_Dirty:");
  return {{"rss_kib", field("/proc/self/status", "VmRSS:")},
          {"pss_kib", field("/proc/self/smaps_rollup", "Pss:")},
          {"uss_kib", uss}};
}

long own_anonymous_kib() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8));
  }
  return 0;
}

// The window cycles: counts the windows that asked to be closed and tells whether the last is gone.
bool window_cycle_invoke(vyr::shell::AppHandle& app, const vyr::shell::Invocation& call) {
  static std::string closing;
  static int closed = 0;
  auto& watch = stopwatch();
  if (call.command() == "bench_close_me") {
    closing = call.window_label();
    ++closed;
    (void)app.request_close(closing);
  } else if (call.command() == "bench_poll") {
    call.resolve({{"closed", closed}, {"alive", !closing.empty() && app.get_window(closing) != nullptr}});
    return true;
  } else if (call.command() == "bench_trim") {
    // Anonymous memory before and after the allocator hands its free pages back: what a trim
    // gives back was free already, what stays is still allocated.
    const long before = own_anonymous_kib();
    malloc_trim(0);
    call.resolve({{"before_kib", before}, {"after_kib", own_anonymous_kib()}});
    return true;
  } else if (call.command() == "bench_memory") {
    std::lock_guard lock(watch.mutex);
    const std::string when = call.args().value("when", "");
    watch.figures[when] = own_memory();
    if (const char* out = std::getenv("VYR_BENCH_OUT")) {  // the mappings, for a closer look
      std::ifstream maps("/proc/self/smaps");
      std::ofstream(std::string(out) + "." + when + ".smaps") << maps.rdbuf();
    }
    if (when == "after") {
      malloc_trim(0);
      watch.figures["after_malloc_trim"] = own_memory();
      watch.figures["done"] = true;
    }
    write_figures(watch);
  } else {
    return false;
  }
  call.resolve(nullptr);
  return true;
}

bool timed_invoke(vyr::shell::AppHandle& app, const vyr::shell::Invocation& call) {
  if (window_cycle_invoke(app, call)) return true;
  const auto now = Clock::now();
  auto& watch = stopwatch();
  bool start_burst = false;
  {
    std::lock_guard lock(watch.mutex);
    if (call.command() == "bench_first_script") {
      if (!watch.figures.contains("first_script_epoch_us")) {
        const auto epoch = std::chrono::system_clock::now().time_since_epoch();
        watch.figures["first_script_epoch_us"] =
            std::chrono::duration_cast<std::chrono::microseconds>(epoch).count();
        write_figures(watch);
      }
      call.resolve(nullptr);
      return true;
    }
    if (call.command() == "get_startup_args") {
      if (watch.phase == Stopwatch::Phase::burst) {
        std::vector<double> trips;
        for (std::size_t i = 1; i < watch.arrivals.size(); ++i) {
          trips.push_back(micros(watch.arrivals[i] - watch.arrivals[i - 1]));
        }
        watch.figures["round_trips"] = trips.size();
        watch.figures["round_trip_median_us"] = percentile(trips, 0.5);
        watch.figures["round_trip_p99_us"] = percentile(trips, 0.99);
        watch.figures["burst_events"] = kBurst;
        watch.figures["burst_us"] = micros(now - watch.burst_started);
        write_figures(watch);
        watch.phase = Stopwatch::Phase::idle;
      } else {
        watch.arrivals.clear();
        watch.phase = Stopwatch::Phase::round_trips;
      }
    } else if (call.command() == "get_pending_file" && watch.phase == Stopwatch::Phase::round_trips) {
      watch.arrivals.push_back(now);
      if (watch.arrivals.size() == kRoundTrips + 1) {
        watch.phase = Stopwatch::Phase::burst;
        start_burst = true;
      }
    }
  }
  const bool known = vyr::app::handle_invoke(app, call);
  if (start_burst) {
    watch.burst_started = Clock::now();
    for (int i = 0; i < kBurst; ++i) (void)app.emit_to_window(call.window_label(), "bench:tick", i);
  }
  return known;
}

// Puts the probe script into every page.
class FirstScriptProbe final : public vyr::shell::Plugin {
 public:
  std::string name() const override { return "bench"; }
  bool handle_command(vyr::shell::AppHandle&, const std::string&,
                      const vyr::shell::Invocation&) override {
    return false;
  }
  std::string page_script() const override {
    if (const char* replacement = std::getenv("VYR_BENCH_PAGE_SCRIPT")) return replacement;
    if (const char* windows = std::getenv("VYR_BENCH_WINDOWS")) {
      return std::string("window.__VYR_BENCH_WINDOWS__ = ") + std::to_string(std::atoi(windows)) + ";\n" +
             kWindowCycleScript;
    }
    return kProbeScript;
  }

 private:
  static constexpr const char* kProbeScript = R"js((function () {
  const vyr = window.__VYR__;
  if (!vyr) return;
  vyr.invoke('bench_first_script', {});
  if (vyr.label !== 'main') return;
  window.addEventListener('load', async () => {
    await new Promise((resolve) => setTimeout(resolve, 1500));
    let ticks = 0;
    const handler = vyr.transformCallback(() => {
      ticks += 1;
      if (ticks === 1000) vyr.invoke('get_startup_args', {});
    });
    const target = { kind: 'WebviewWindow', label: vyr.label };
    await vyr.invoke('plugin:event|listen', { event: 'bench:tick', target, handler });
    await vyr.invoke('get_startup_args', {});
    for (let i = 0; i <= 1000; i += 1) await vyr.invoke('get_pending_file', {});
  });
})();)js";

  static constexpr const char* kWindowCycleScript = R"js((function () {
  const vyr = window.__VYR__;
  if (!vyr) return;
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const painted = async () => {
    while (!document.querySelector('.djs-container [class^="layer-root"][data-element-id]')) await sleep(50);
  };
  window.addEventListener('load', async () => {
    await painted();
    if (vyr.label !== 'main') {
      await sleep(300);
      vyr.invoke('bench_close_me', {});
      return;
    }
    await sleep(2000);
    await vyr.invoke('bench_memory', { when: 'before' });
    for (let i = 0; i < window.__VYR_BENCH_WINDOWS__; i += 1) {
      await vyr.invoke('open_new_window', { x: 40, y: 40 });
      for (;;) {
        const state = await vyr.invoke('bench_poll', {});
        if (state.closed === i + 1 && !state.alive) break;
        await sleep(100);
      }
    }
    await sleep(3000);
    await vyr.invoke('bench_memory', { when: 'after' });
  });
})();)js";
};

}  // namespace

int main() {
  auto builder = vyr::app::make_app_builder(timed_invoke);
  builder.plugin(std::make_unique<FirstScriptProbe>());
  vyr::app::run_with(std::move(builder));
}
