/*
 * Checks what the setup hook does to a fresh application: it adds facilities, registers states,
 * stores a startup document and starts the update task. The tests pass their own hook to TestApp,
 * usually setup_app_with and a set of quiet services in which one entry is replaced. The death
 * tests cover the cases in which setup cannot go on and the process exits with 101.
 */
#include "lib/setup_app.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "lib/app_states.hpp"
#include "lib/facilities.hpp"
#include "shell/facilities/deep-link/deep_link_plugin.hpp"
#include "src/lib/update/pending_update.hpp"
#include "support/test_app.hpp"

namespace vyr::app {
namespace {

using testing::quiet_setup_services;
using testing::TestApp;

// Stands in for a later facility whose setup returns an error, so that the hook's failure path can
// be followed.
class FailingFacility final : public shell::Plugin {
 public:
  std::string name() const override { return "window-state"; }
  shell::Result<void> setup(shell::AppHandle&) override {
    return shell::make_error("the window-state file cannot be read");
  }
  bool handle_command(shell::AppHandle&, const std::string&, const shell::Invocation&) override {
    return false;
  }
};

std::vector<std::string> names_of(const std::vector<std::unique_ptr<shell::Plugin>>& plugins) {
  std::vector<std::string> names;
  for (const auto& plugin : plugins) names.push_back(plugin->name());
  return names;
}

TEST(Facilities, AreAddedInTheirOrder) {
  // The comparison covers order as well as content, so moving a facility within its list fails
  // here.
  EXPECT_EQ(names_of(startup_facilities()),
            (std::vector<std::string>{"deep-link", "fs", "dialog", "opener"}));
  EXPECT_EQ(names_of(later_facilities()),
            (std::vector<std::string>{"window-state", "updater", "process"}));
}

TEST(SetupApp, RegistersTheFourStatesWithTheirInitialValues) {
  TestApp test;
  auto& app = test.app();
  EXPECT_NE(app.get_state<PendingUpdate>(), nullptr);
  ASSERT_NE(app.get_state<PendingFiles>(), nullptr);
  ASSERT_NE(app.get_state<LastFocused>(), nullptr);
  ASSERT_NE(app.get_state<WindowFiles>(), nullptr);
  EXPECT_EQ(app.get_state<PendingFiles>()->take("main"), std::nullopt);
  // Before a window has reported focus, the last focused label is already "main".
  EXPECT_EQ(app.get_state<LastFocused>()->copy(), "main");
}

TEST(SetupApp, HandsTheFirstStartupDocumentToMain) {
  TestApp test([](shell::AppHandle& app) {
    auto services = quiet_setup_services();
    services.startup_links = [](shell::AppHandle&) -> std::optional<std::vector<std::string>> {
      // The first two links are passed over: one is not a file URL and the other ends in an
      // upper-case extension. The third is the first match and is stored with its escapes decoded.
      // The fourth would match as well, but only one document is kept.
      return std::vector<std::string>{"https://example.com/x.vyr", "file:///home/ann/A.VYR",
                                      "file:///home/ann/My%20Plans/flow.bpmn",
                                      "file:///home/ann/later.vyr"};
    };
    return setup_app_with(app, services);
  });
  auto& pending = *test.app().get_state<PendingFiles>();
  EXPECT_EQ(pending.take("main"), "/home/ann/My Plans/flow.bpmn");
  // A second take finds nothing, so later.vyr was not queued behind the first document.
  EXPECT_EQ(pending.take("main"), std::nullopt);
}

TEST(SetupApp, StartsTheStartupUpdateTaskOnAWorker) {
  // Holds 0 until the task runs, then 1 for the main thread or 2 for another one. It is shared by
  // value because the task runs apart from the hook that created it.
  auto ran_on_worker = std::make_shared<std::atomic<int>>(0);
  TestApp test([ran_on_worker](shell::AppHandle& app) {
    auto services = quiet_setup_services();
    services.startup_update_task = [ran_on_worker](shell::AppHandle task_app) {
      ran_on_worker->store(task_app.is_main_thread() ? 1 : 2);
    };
    return setup_app_with(app, services);
  });
  // The task runs asynchronously, so the test pumps until the value changes before looking at it.
  ASSERT_TRUE(test.pump_until([&] { return ran_on_worker->load() != 0; }));
  EXPECT_EQ(ran_on_worker->load(), 2);
}

TEST(SetupApp, AFacilityThatFailsToSetUpEndsTheHookWithItsError) {
  std::optional<std::string> error;
  TestApp test([&error](shell::AppHandle& app) {
    auto services = quiet_setup_services();
    services.later_facilities = [] {
      std::vector<std::unique_ptr<shell::Plugin>> facilities;
      facilities.push_back(std::make_unique<FailingFacility>());
      return facilities;
    };
    auto result = setup_app_with(app, services);
    // The error is copied out here because the hook itself reports success to the shell.
    if (!result) error = result.error();
    return shell::Result<void>{};  // keep the shell from ending the test process
  });
  EXPECT_EQ(error, "the window-state file cannot be read");
  // A failing later facility stops the hook before the states and the menu exist, so nothing after
  // that step has run.
  EXPECT_EQ(test.app().get_state<LastFocused>(), nullptr);
  EXPECT_EQ(test.menu(), nullptr);
}

TEST(SetupApp, TakesTheStartupLinksFromTheDeepLinkFacility) {
  // Starts with a value that the facility cannot produce from this command line. The final none
  // therefore shows that the service was called and answered none.
  std::optional<std::vector<std::string>> links{std::vector<std::string>{"unread"}};
  TestApp test([&links](shell::AppHandle& app) {
    // A document link on the command line, but the configuration declares no scheme.
    auto added = app.add_plugin(std::make_unique<shell::DeepLinkPlugin>(
        std::vector<std::string>{"file:///home/ann/a.vyr"}));
    if (!added) return added;
    links = default_setup_services().startup_links(app);
    return shell::Result<void>{};
  });
  EXPECT_EQ(links, std::nullopt);
}

TEST(SetupAppDeathTest, AMissingDeepLinkFacilityEndsTheProgramWith101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the shell runs worker threads
  // The application is built inside the statement because the exit must happen in the child
  // process of the death test.
  EXPECT_EXIT(
      {
        TestApp test([](shell::AppHandle& app) {
          (void)default_setup_services().startup_links(app);
          return shell::Result<void>{};
        });
      },
      ::testing::ExitedWithCode(101), "DeepLinkUrls was never registered");
}

TEST(SetupAppDeathTest, AFailedHookEndsTheProgramWith101) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the shell runs worker threads
  EXPECT_EXIT(
      {
        TestApp test([](shell::AppHandle&) -> shell::Result<void> {
          // The hook's error text is expected after the fixed prefix in the final message.
          return shell::make_error("no menu today");
        });
      },
      ::testing::ExitedWithCode(101), "Failed to setup app: no menu today");
}

}  // namespace
}  // namespace vyr::app
