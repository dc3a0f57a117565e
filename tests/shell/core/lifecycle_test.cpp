// Build, ready, setup hook, states, plugins, window creation and the end of the loop.
#include "tests/shell/core/shell_fixture.hpp"

namespace vyr::shell::testing {
namespace {

// Follows an application from build to exit and checks the order in which plugins, the setup hook
// and the run callback are reached. The plugin here writes each call it gets into a log owned by
// the test, and comparing the whole log checks order and count together. Most tests go through the
// fixture's start(), which also runs the ready step. Those about a failing build or the full loop
// build the application themselves. Endings that stop the process run as death tests in a child
// process.
class RecordingPlugin final : public Plugin {
 public:
  RecordingPlugin(std::string name, std::vector<std::string>& log, bool fail = false)
      : name_(std::move(name)), log_(log), fail_(fail) {}
  std::string name() const override { return name_; }
  Result<void> setup(AppHandle&) override {
    log_.push_back("setup " + name_);
    if (fail_) return make_error(name_ + " cannot start");
    return {};
  }
  // Answers at once with its own name and the command, and returns true to say that the command
  // was handled. The text shows which plugin got the call.
  bool handle_command(AppHandle&, const std::string& command, const Invocation& call) override {
    call.resolve(name_ + ":" + command);
    return true;
  }
  void on_window_created(AppHandle&, const std::string& label) override {
    log_.push_back(name_ + " sees " + label);
  }
  void on_file_drop(AppHandle&, const std::string& label,
                    const std::vector<std::filesystem::path>& paths) override {
    for (const auto& path : paths) log_.push_back(name_ + " got " + path.string() + " on " + label);
  }

 private:
  std::string name_;
  // A reference to the test's vector, which must therefore be declared before the application and
  // outlive the plugin.
  std::vector<std::string>& log_;
  bool fail_;
};

// The mutex makes this type neither copyable nor movable, so registering it works only if the
// state is built in place from the constructor arguments.
struct Counter {
  explicit Counter(int start) : value(start) {}
  std::mutex mutex;
  int value;
};

struct NeverRegistered {};

class Lifecycle : public ShellFixture {};

TEST_F(Lifecycle, CreatesTheConfiguredWindowThenRunsTheSetupHookThenReportsReady) {
  std::vector<std::string> log;
  AppBuilder builder;
  builder.plugin(std::make_unique<RecordingPlugin>("first", log))
      .setup([&](AppHandle& app) -> Result<void> {
        log.push_back(std::string("setup hook, main exists: ") + (app.get_window("main") ? "yes" : "no"));
        return {};
      });
  // Does not use start(), which would run the ready step itself. Here ready must come from inside
  // run_until_exit so that the callback sees it.
  record = std::make_shared<FakeBackend::Record>();
  auto built = builder.build(context::build_app_context(context::FrontendAssets{}),
                             std::make_unique<FakeBackend>(record));
  ASSERT_TRUE(built.ok());
  std::vector<std::string> events;
  std::thread stopper;
  const int code = built.value().run_until_exit([&](AppHandle& app, const RunEvent& event) {
    if (std::holds_alternative<ReadyEvent>(event)) {
      log.push_back("ready");
      // Asking to exit while handling ready gives exit requested, then exit, and the 3 comes back
      // as the result of run_until_exit.
      app.exit(3);
    }
    if (std::holds_alternative<ExitRequestedEvent>(event)) log.push_back("exit requested");
    if (std::holds_alternative<ExitEvent>(event)) log.push_back("exit");
  });
  EXPECT_EQ(code, 3);
  // The plugin is set up before the configured window exists, so it hears of its creation. The
  // hook comes later and can already find main.
  EXPECT_EQ(log, (std::vector<std::string>{"setup first", "first sees main", "setup hook, main exists: yes",
                                           "ready", "exit requested", "exit"}));
  const auto& main = record->windows.at("main")->options();
  EXPECT_EQ(main.title, "VYR Studio 0.3.2");
  EXPECT_EQ(main.inner_size, (LogicalSize{1280, 800}));
  EXPECT_EQ(main.min_inner_size, (LogicalSize{800, 500}));
  EXPECT_EQ(main.url, "index.html");
}

TEST_F(Lifecycle, AFailingSetupHookEndsTheProcessWithItsText) {
  AppBuilder builder;
  builder.setup([](AppHandle&) -> Result<void> { return make_error("menu went wrong"); });
  // The statement runs in a child process, so the exit with 101 does not end the test program. The
  // text is matched as a pattern against what the child wrote to stderr.
  EXPECT_EXIT(start(builder), ::testing::ExitedWithCode(101), "Failed to setup app: menu went wrong");
}

TEST_F(Lifecycle, APluginThatCannotStartFailsTheBuild) {
  std::vector<std::string> log;
  AppBuilder builder;
  builder.plugin(std::make_unique<RecordingPlugin>("a", log))
      .plugin(std::make_unique<RecordingPlugin>("b", log, true))
      .plugin(std::make_unique<RecordingPlugin>("c", log));
  // Built directly because start() asserts that the build succeeds.
  auto built = builder.build(context::build_app_context(context::FrontendAssets{}),
                             std::make_unique<FakeBackend>(std::make_shared<FakeBackend::Record>()));
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error(), "b cannot start");
  // Setup runs in the order the plugins were added and stops at the first failure, so c is not
  // reached.
  EXPECT_EQ(log, (std::vector<std::string>{"setup a", "setup b"}));
}

TEST_F(Lifecycle, APluginOfTheSameNameReplacesTheEarlierOne) {
  std::vector<std::string> log;
  AppBuilder builder;
  builder.setup([&](AppHandle& app) -> Result<void> {
    // Added from the hook, when main already exists. The plugin is still told about it, which is
    // why the log below has a line for main after each setup.
    return app.add_plugin(std::make_unique<RecordingPlugin>("window-state", log));
  });
  start(builder);
  // The second plugin with this name gets its own setup and its own word of main, so the log holds
  // two pairs of lines.
  ASSERT_TRUE(handle().add_plugin(std::make_unique<RecordingPlugin>("window-state", log)).ok());
  EXPECT_EQ(call("main", "plugin:window-state|filename").payload, "window-state:filename");
  EXPECT_EQ(log, (std::vector<std::string>{"setup window-state", "window-state sees main",
                                           "setup window-state", "window-state sees main"}));
}

TEST_F(Lifecycle, FilesDroppedOnAWindowReachEveryPlugin) {
  std::vector<std::string> log;
  AppBuilder builder;
  builder.plugin(std::make_unique<RecordingPlugin>("fs", log));
  start(builder);
  // Drops the lines from setup and window creation so that the comparison covers the drop alone.
  log.clear();
  // The second path holds a space, which must not split it in two.
  record->host->file_drop("main", {"/home/u/a.vyr", "/home/u/b c.bpmn"});
  EXPECT_EQ(log, (std::vector<std::string>{"fs got /home/u/a.vyr on main", "fs got /home/u/b c.bpmn on main"}));
}

TEST_F(Lifecycle, KeepsOneStatePerTypeAndReportsAbsentOnes) {
  AppBuilder builder;
  start(builder);
  EXPECT_EQ(handle().get_state<Counter>(), nullptr);
  EXPECT_TRUE(handle().register_state<Counter>(1));
  // The second registration returns false and leaves the first object in place, so the value is
  // still 1 and not 2.
  EXPECT_FALSE(handle().register_state<Counter>(2));
  EXPECT_EQ(handle().get_state<Counter>()->value, 1);
  // The pattern leaves room before the type name because compilers print an unnamed namespace
  // differently.
  EXPECT_EXIT(handle().require_state<NeverRegistered>(), ::testing::ExitedWithCode(101),
              "state vyr::shell::testing::.*NeverRegistered was never registered");
}

TEST_F(Lifecycle, CreatesWindowsFromWorkerThreadsOnTheMainLoop) {
  AppBuilder builder;
  start(builder);
  // Filled by the worker and read by the test after watcher.join(), which comes after the worker's
  // own end, so no lock is needed.
  std::optional<Result<std::shared_ptr<Window>>> created, duplicate;
  std::thread worker([&, app = handle()] {
    created.emplace(app.create_window(window_named("window-w0000000000000001")));
    duplicate.emplace(app.create_window(window_named("main")));
  });
  std::atomic<bool> finished = false;
  // The main thread cannot join the worker itself: the creation needs the main thread to run
  // posted work, and both would wait forever. The watcher joins instead and sets a flag that ends
  // the pump.
  std::thread watcher([&] { worker.join(); finished = true; });
  FakeBackend::pump_until(*record, [&] { return finished.load(); });
  watcher.join();
  ASSERT_TRUE(created->ok());
  EXPECT_EQ(created->value()->label(), "window-w0000000000000001");
  ASSERT_FALSE(duplicate->ok());
  // The label main is taken by the configured window, so the second request is refused.
  EXPECT_EQ(duplicate->error(), "a window with label `main` already exists");
}

TEST_F(Lifecycle, AFailedWindowCreationLeavesNoWindowBehind) {
  AppBuilder builder;
  start(builder);
  record->fail_next_window = "the toolkit refused";
  auto failed = handle().create_window(window_named("window-w0000000000000003"));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "the toolkit refused");
  // A failed creation must free its label. The retry below succeeds because the planned failure
  // was used up and the label was not kept.
  EXPECT_EQ(handle().get_window("window-w0000000000000003"), nullptr);
  EXPECT_TRUE(handle().create_window(window_named("window-w0000000000000003")).ok());
}

TEST_F(Lifecycle, TheLoopEndsWhenTheLastWindowIsGone) {
  AppBuilder builder;
  start(builder);
  ASSERT_TRUE(handle().create_window(window_named("window-w0000000000000000")).ok());
  record->host->window_event(WindowEvent{"main", WindowDestroyed{}});
  // One window is still open, so losing main does not end the loop, although it is the configured
  // window.
  EXPECT_FALSE(record->quit);
  EXPECT_EQ(handle().get_window("main"), nullptr);
  record->host->window_event(WindowEvent{"window-w0000000000000000", WindowDestroyed{}});
  EXPECT_TRUE(record->quit);
}

}  // namespace
}  // namespace vyr::shell::testing
