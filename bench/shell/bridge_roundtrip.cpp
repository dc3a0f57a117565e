// Whole-bridge figures in a real window: 1,000 sequential invokes of a trivial own command
// timed natively (the page's clock has 1 ms resolution), a burst of 1,000 events to the page,
// exec -> first page script, and the RSS of this process and its web processes.
// Run: xvfb-run -a bench/shell/vyr_bridge_roundtrip bench/shell/roundtrip_page.html
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "shell/core/app_builder.hpp"
#include "shell/facilities/event/event_facility.hpp"
#include "tests/shell/gtk/page_file_assets.hpp"

using namespace vyr::shell;
using Clock = std::chrono::steady_clock;

namespace {

// Lets through only calls with the right key from a local origin; others get the
// default-constructed verdict. Event commands go to the event facility, and everything else to the
// invoke handler in `main`.
class OwnPagesOnly final : public CallGate {
 public:
  CallVerdict decide(const CallRequest& request) const override {
    CallVerdict verdict;
    if (request.received_invoke_key != request.expected_invoke_key || !request.local_origin) return verdict;
    const std::string command(request.command);
    if (command.rfind("plugin:event|", 0) == 0) {
      verdict.kind = CallVerdict::Kind::route_to_facility;
      verdict.facility = "event";
      // 13 is the length of "plugin:event|", so "plugin:event|listen" becomes "listen".
      verdict.command = command.substr(13);
    } else {
      verdict.kind = CallVerdict::Kind::route_to_program;
    }
    return verdict;
  }
};

// Seconds since this process was exec'd.
double seconds_since_exec() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The second field is the program name in parentheses, which may itself hold spaces or ')'.
  // Reading starts after the last ')' and the space behind it, which is where field 3 begins.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: start time in clock ticks
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // The start time counts from boot, so it is compared with the boot clock and not the wall clock.
  // With 100 ticks per second, a start at 250,000 ticks is 2,500 s; a clock at 2,500.8 s then
  // gives 0.8 s.
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
         std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long rss_kib(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // stol skips the blanks before the number and stops at the unit behind it. A process that has
    // gone, or has no such line, falls through to 0.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// This process and every process below it (the web and network processes).
long total_rss_kib() {
  std::vector<std::string> family{std::to_string(getpid())};
  // The list grows while it is walked: each pass over /proc appends the children of family[i], and
  // later passes look for theirs. It goes by index because push_back may move the elements and
  // would invalidate iterators.
  for (std::size_t i = 0; i < family.size(); ++i) {
    DIR* proc = opendir("/proc");
    while (dirent* entry = readdir(proc)) {
      const std::string pid = entry->d_name;
      if (pid.empty() || !std::all_of(pid.begin(), pid.end(), ::isdigit)) continue;
      std::ifstream stat("/proc/" + pid + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      const auto close = text.rfind(')');
      // A process can exit between the directory listing and this read, which leaves the text
      // empty; it is skipped.
      if (close == std::string::npos) continue;
      std::istringstream fields(text.substr(close + 2));
      std::string state, parent;
      fields >> state >> parent;
      if (parent == family[i]) family.push_back(pid);
    }
    closedir(proc);
  }
  long total = 0;
  for (const auto& pid : family) total += rss_kib(pid);
  return total;
}

// Sorts its own copy, so the caller's order survives. The index is rounded down: of 1,000 values
// the median is element 499 and p99 is element 989. The list must not be empty, or size() - 1
// wraps around.
double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ShellContext context;
  context.config.identifier = "org.vyr.shell-bench";
  WindowOptions window;
  window.label = "main";
  window.title = "bridge bench";
  window.inner_size = {800, 500};
  context.config.windows.push_back(window);
  context.gate = std::make_shared<OwnPagesOnly>();
  context.assets = testing::page_file_assets(argv[1]);

  // The invoke handler captures these by reference, so they are declared ahead of the builder and
  // read only after the run has ended.
  double first_script_after_exec = 0;
  std::vector<Clock::time_point> pings;
  Clock::time_point burst_start;
  double burst_ms = 0;
  long rss = 0;

  AppBuilder builder;
  builder.core_plugin(make_event_facility());
  builder.invoke_handler([&](AppHandle& app, const Invocation& call) {
    const std::string& name = call.command();
    if (name == "bench_first_script") {
      first_script_after_exec = seconds_since_exec();
    } else if (name == "bench_ping") {
      pings.push_back(Clock::now());
    } else if (name == "bench_burst") {
      burst_start = Clock::now();
      // All 1,000 events are emitted before this call is resolved.
      for (int i = 0; i < 1000; ++i) (void)app.emit_to_all("bench:burst", i);
    } else if (name == "bench_done") {
      // The page reports the end of the burst with this call, so the figure includes the call's
      // own way back to the program.
      burst_ms = std::chrono::duration<double, std::milli>(Clock::now() - burst_start).count();
      // Memory is summed before the exit is requested, while the web processes are still there to
      // be found.
      rss = total_rss_kib();
      app.exit(0);
    } else {
      return false;
    }
    call.resolve(nullptr);
    return true;
  });
  auto app = builder.build(std::move(context), make_platform_backend());
  if (!app) {
    std::cerr << app.error() << "\n";
    return 1;
  }
  app.value().run_until_exit(nullptr);

  std::vector<double> round_trips;
  // Each gap between neighbouring arrivals is one round trip when the page awaits an answer before
  // its next ping, so 1,001 pings give 1,000 trips.
  for (std::size_t i = 1; i < pings.size(); ++i) {
    round_trips.push_back(std::chrono::duration<double, std::milli>(pings[i] - pings[i - 1]).count());
  }
  // Fewer than two pings leave no gap to report, and percentile needs at least one value.
  if (round_trips.empty()) return 1;
  std::printf("bridge round trip (ms, %zu calls): median %.3f  p99 %.3f\n", round_trips.size(),
              percentile(round_trips, 0.5), percentile(round_trips, 0.99));
  std::printf("event burst: 1000 events delivered in %.1f ms\n", burst_ms);
  std::printf("exec -> first page script: %.3f s\n", first_script_after_exec);
  std::printf("total RSS (process + web processes): %.1f MiB\n", static_cast<double>(rss) / 1024.0);
  return 0;
}
