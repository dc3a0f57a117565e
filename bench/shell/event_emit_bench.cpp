// What one emit costs when pages hold many listeners that it does not reach: of other events,
// and of the same event in other windows. The argument is the number of those listeners.
#include <benchmark/benchmark.h>

#include "shell/core/event_hub.hpp"

namespace {

using namespace vyr::shell;

// Adds `count` listeners spread over as many windows as the per-page bound needs, plus one in
// "main" that every emit below reaches.
void fill(EventHub& hub, std::size_t count, bool same_event) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string window = "window-" + std::to_string(i / EventHub::kMaxListenersPerPage);
    const std::string event = same_event ? "menu:fit" : "page:event-" + std::to_string(i);
    (void)hub.listen(window, event, EventTarget::webview_window(window), i, "page-token-0123456789abcdef");
  }
  (void)hub.listen("main", "menu:fit", EventTarget::webview_window("main"), 1);
}

void BM_EmitToAllPastListenersOfOtherEvents(benchmark::State& state) {
  EventHub hub;
  fill(hub, static_cast<std::size_t>(state.range(0)), false);
  for (auto _ : state) benchmark::DoNotOptimize(hub.to_all("menu:fit"));
}
BENCHMARK(BM_EmitToAllPastListenersOfOtherEvents)->Arg(1000)->Arg(100000);

void BM_EmitToOneWindowPastOtherWindowsListeners(benchmark::State& state) {
  EventHub hub;
  fill(hub, static_cast<std::size_t>(state.range(0)), true);
  for (auto _ : state) benchmark::DoNotOptimize(hub.to_target("menu:fit", EventTarget::webview_window("main")));
}
BENCHMARK(BM_EmitToOneWindowPastOtherWindowsListeners)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
