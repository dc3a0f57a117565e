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
// With VYR_BENCH_PAGE_SCRIPT set, that script runs in every page instead of the probe above
// (the peer comparison, bench/src/compare.mjs, puts its paint probe there).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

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

bool timed_invoke(vyr::shell::AppHandle& app, const vyr::shell::Invocation& call) {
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
    const char* replacement = std::getenv("VYR_BENCH_PAGE_SCRIPT");
    return replacement ? replacement : kProbeScript;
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
};

}  // namespace

int main() {
  auto builder = vyr::app::make_app_builder(timed_invoke);
  builder.plugin(std::make_unique<FirstScriptProbe>());
  vyr::app::run_with(std::move(builder));
}
