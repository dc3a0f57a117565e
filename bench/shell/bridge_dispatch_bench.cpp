// Micro benchmarks of the native side of a bridge call: reading the message, and the whole
// dispatch from the posted text to the answer handed to the backend (no display).
#include <benchmark/benchmark.h>

#include "shell/core/app_builder.hpp"
#include "shell/core/bridge_message.hpp"
#include "shell/core/runtime.hpp"

namespace {

using namespace vyr::shell;

// The adjacent raw literals join into one JSON object, built once at start-up so that no string
// construction is timed.
const std::string kCall =
    R"({"key":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef","id":12345,)"
    R"("cmd":"get_pending_file","payload":{}})";

void BM_ParseCall(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parse_bridge_message(kCall));
}
BENCHMARK(BM_ParseCall);

// Shows how parsing scales with a large raw body, at 65,536 and 1,048,576 bytes. The body is all
// 'A', so it holds nothing that JSON must escape, and the text is complete before the loop starts.
void BM_ParseRawWrite(benchmark::State& state) {
  std::string document(static_cast<std::size_t>(state.range(0)), 'A');
  const std::string text = R"({"key":"k","id":1,"cmd":"plugin:fs|write_text_file","raw":")" + document +
                           R"(","headers":{"path":"/home/u/a.vyr"}})";
  for (auto _ : state) benchmark::DoNotOptimize(parse_bridge_message(text));
  // Counts the document body only; the few bytes of JSON around it are left out of the throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseRawWrite)->Arg(64 << 10)->Arg(1 << 20);

// Checks nothing but the key. When the keys differ, the verdict goes back as it was
// default-constructed, without a route to the program.
class AllowAll final : public CallGate {
 public:
  CallVerdict decide(const CallRequest& request) const override {
    CallVerdict verdict;
    if (request.received_invoke_key == request.expected_invoke_key) verdict.kind = CallVerdict::Kind::route_to_program;
    return verdict;
  }
};

// Stands in for a window system. Posted work runs at once on the calling thread, which is reported
// as the main thread, so neither a queue nor a thread switch enters the dispatch figure. Creating
// a window is the one operation that fails.
class NullBackend final : public Backend {
 public:
  Result<void> init(BackendHost&, const BackendSettings&) override { return {}; }
  Result<std::shared_ptr<Window>> create_window(const WindowOptions&) override { return make_error("none"); }
  Result<void> set_app_menu(const Menu&) override { return {}; }
  void deliver(const std::string&, const std::string& message) override { delivered += message.size(); }
  void post(std::function<void()> work) override { work(); }
  bool is_main_thread() const override { return true; }
  void run() override {}
  void quit() override {}
  std::size_t delivered = 0;
};

void BM_DispatchOwnCommand(benchmark::State& state) {
  ShellContext context;
  context.gate = std::make_shared<AllowAll>();
  auto backend = std::make_unique<NullBackend>();
  // The handler answers at once with null, which leaves the shell's own work as the cost measured.
  // The closing "k" is the same text as the key in the message below, and AllowAll routes a call
  // only when the two keys it is given are equal.
  auto runtime = std::make_shared<Runtime>(std::move(context), std::move(backend),
                                           RuntimeOptions{{}, [](AppHandle&, const Invocation& call) {
                                                            call.resolve(nullptr);
                                                            return true;
                                                          }, false, 1, "k"});
  (void)runtime->start({});
  // One message is reused for every iteration, so each call carries the id 7.
  const PageMessage message{"main", "main", "vyr://localhost/index.html",
                            R"({"key":"k","id":7,"cmd":"get_pending_file","payload":{}})", {}};
  for (auto _ : state) runtime->page_message(message);
}
BENCHMARK(BM_DispatchOwnCommand);

}  // namespace

BENCHMARK_MAIN();
