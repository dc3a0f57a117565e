// Figures of the application context: building it, the per-call access decision, a path check
// and decoding the largest embedded file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "context/acl/call_decision.hpp"
#include "context/acl/scopes.hpp"
#include "context/app_context.hpp"
#include "context/assets/embedded_assets.hpp"

namespace vyr::context {
namespace {

// The embedded assets are looked up once before the loop, so the figure covers building a context
// from them, plus destroying it, because the context goes out of scope in each iteration.
void BuildAppContext(benchmark::State& state) {
  const FrontendAssets assets = embedded_frontend_assets();
  for (auto _ : state) {
    AppContext context = build_app_context(assets);
    benchmark::DoNotOptimize(context);
  }
}
BENCHMARK(BuildAppContext)->Unit(benchmark::kMicrosecond);

// Times the lookup in AccessAuthority alone: the denied check, the allowed entry, the label
// matching and the copying of whatever grants fit. The authority is built outside the loop.
void FindGrants(benchmark::State& state) {
  const AccessAuthority authority = build_access_authority();
  const Origin origin = Origin::local();
  for (auto _ : state) {
    auto grants = authority.find_grants("plugin:fs|read_text_file", "window-w0000000000000001",
                                        "window-w0000000000000001", origin);
    benchmark::DoNotOptimize(grants);
  }
}
BENCHMARK(FindGrants);

void DecideCall(benchmark::State& state) {
  const AccessAuthority authority = build_access_authority();
  // Nothing else locks this mutex, so no waiting for another thread enters the figure.
  std::mutex mutex;
  const CallFacts facts{"0123456789abcdef", "0123456789abcdef", Origin::local(),
                        "window-w0000000000000001", "window-w0000000000000001",
                        "plugin:fs|read_text_file"};
  for (auto _ : state) {
    CallDecision decision = decide_call(authority, mutex, facts);
    benchmark::DoNotOptimize(decision);
  }
}
BENCHMARK(DecideCall);

void PathScopeCheck(benchmark::State& state) {
  const AccessAuthority authority = build_access_authority();
  const XdgPathService service("studio.vyr.vyr-studio");
  const GrantedFsScope granted = granted_fs_scope(authority, service, {});
  const RuntimeScope runtime;
  // getenv returns null when HOME is unset, and a path cannot be built from a null pointer, hence
  // the /root fallback.
  const char* home = std::getenv("HOME");
  const std::filesystem::path path =
      std::filesystem::path(home ? home : "/root") / "Documents" / "workflows" / "plan.vyr";
  for (auto _ : state) {
    auto refusal = check_path(granted, runtime, path);
    benchmark::DoNotOptimize(refusal);
  }
}
BENCHMARK(PathScopeCheck)->Unit(benchmark::kMicrosecond);

void FetchLargestAsset(benchmark::State& state) {
  const FrontendAssets assets = embedded_frontend_assets();
  const auto entries = assets.entries();
  // Compares the embedded byte counts, not the decoded sizes. The list must hold at least one
  // entry, since the result is dereferenced below.
  const auto largest = std::max_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.bytes.size() < b.bytes.size();
  });
  std::size_t decoded = 0;
  for (auto _ : state) {
    auto content = assets.fetch(largest->path);
    // Keeps the size of the last fetch for the throughput figure; a fetch without content counts
    // as 0 bytes.
    decoded = content ? content->size() : 0;
    benchmark::DoNotOptimize(content);
  }
  state.SetLabel(std::string(largest->path));
  // Throughput counts the bytes that come out of fetch: 100 iterations of a 2,000,000-byte result
  // report 200,000,000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * decoded));
}
BENCHMARK(FetchLargestAsset)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vyr::context

BENCHMARK_MAIN();
