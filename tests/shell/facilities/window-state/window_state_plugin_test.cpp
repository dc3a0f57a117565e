#include "shell/facilities/window-state/window_state_plugin.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include "../fs/test_app.hpp"
#include "shell/facilities/window-state/window_state_file.hpp"

using namespace vyr::shell;
using namespace vyr::shell::testing;
namespace fs = std::filesystem;

namespace {

// Given a state file that knows the window `main`.
class WindowStatePluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; a folder left by an earlier
    // process with the same id is cleared first.
    folder_ = fs::temp_directory_path() / ("vyr-window-state-plugin-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    file_ = folder_ / "studio.vyr.test" / kWindowStateFileName;
    // nullopt means no error, so a file that cannot be written stops the test here.
    ASSERT_EQ(store_window_states(file_, {{"main", {200, 100, 1000, 700, false}}}), std::nullopt);
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<WindowStatePlugin>(file_));
    app_ = make_test_app(std::move(plugins));
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The asked size of 1280x800 differs from the saved 1000x700, which shows whether a restore took
  // place. The backend keeps the window; the reference is good only while app_ holds that backend.
  FakeWindow& create(const std::string& label) {
    WindowOptions options;
    options.label = label;
    options.inner_size = {1280, 800};
    EXPECT_TRUE(app_.handle().create_window(options).ok());
    return *app_.backend->windows.at(label);
  }
  // Enters through the host as a backend would; the window itself stays open, so a test can go on
  // using it.
  void close_requested(const std::string& label) {
    app_.backend->host_->window_event(WindowEvent{label, WindowCloseRequested{}});
  }
  // The caller is the window main, whatever label the arguments name. The bare name picks the
  // command while the call carries the prefixed one, and wait() returns what the plugin answered.
  InvokeAnswer command(const std::string& name, Json args = Json::object()) {
    Answer answer;
    EXPECT_TRUE(app_.handle().find_plugin("window-state")->handle_command(
        app_.handle(), name, json_call("plugin:window-state|" + name, "main", std::move(args), answer)));
    return answer.wait();
  }

  fs::path folder_, file_;
  TestApp app_;
};

TEST_F(WindowStatePluginTest, RestoresTheSavedStateByLabelWhenAWindowIsCreated) {
  FakeWindow& main = create("main");
  EXPECT_EQ(main.position_, (PhysicalPosition{200, 100}));
  EXPECT_EQ(main.size_, (PhysicalSize{1000, 700}));

  FakeWindow& other = create("window-w1");
  EXPECT_EQ(other.size_, (PhysicalSize{1280, 800})) << "a label without a saved state keeps its own size";
}

TEST_F(WindowStatePluginTest, AppliesTheSavedStateOnceTheLoopIsReady) {
  FakeWindow& main = create("main");
  main.size_ = {1280, 825};  // what the shell made of it while installing the menu bar
  app_.backend->host_->loop_ready();
  EXPECT_EQ(main.size_, (PhysicalSize{1000, 700}));
}

TEST_F(WindowStatePluginTest, SavesAWindowWhenItsCloseIsRequested) {
  FakeWindow& window = create("window-w1");
  window.position_ = {30, 40};
  window.scale_ = 2.0;
  // At scale 2 the physical 1800x1200 is saved as 900x600, while the position 30,40 is written
  // unscaled.
  window.size_ = {1800, 1200};

  close_requested("window-w1");

  WindowStates saved = load_window_states(file_);
  EXPECT_EQ(saved.at("window-w1"), (WindowGeometry{30, 40, 900, 600, false})) << "sizes are kept in logical pixels";
  EXPECT_EQ(saved.at("main"), (WindowGeometry{200, 100, 1000, 700, false})) << "other entries stay";
}

TEST_F(WindowStatePluginTest, AMaximizedWindowKeepsItsFormerPlaceAndSize) {
  FakeWindow& main = create("main");
  main.maximized_ = true;
  main.position_ = {0, 0};
  // Neither this size nor the place 0,0 may reach the file: only the maximized flag changes, so
  // that leaving the maximized state can return to 200,100 and 1000x700.
  main.size_ = {3840, 2100};
  close_requested("main");
  EXPECT_EQ(load_window_states(file_).at("main"), (WindowGeometry{200, 100, 1000, 700, true}));

  main.maximized_ = false;
  main.minimized_ = true;
  // A minimized window may report a place far off every screen; saving it would lose the real one.
  // The flag in the file also stays true, though maximized_ is now false.
  main.position_ = {-32000, -32000};
  command("save_window_state");
  EXPECT_EQ(load_window_states(file_).at("main"), (WindowGeometry{200, 100, 1000, 700, true})) << "a minimized window changes nothing";

  FakeWindow& fresh = create("window-w2");
  fresh.maximized_ = true;
  close_requested("window-w2");
  EXPECT_EQ(load_window_states(file_).at("window-w2"), (WindowGeometry{0, 0, 1280, 800, true}))
      << "without a former state the maximized one is kept";
}

TEST_F(WindowStatePluginTest, RestoresOnlyWhatTheScreensCanShowAndNeverSavesMore) {
  // The fields position and size are what the window gets in physical pixels; kept is what the
  // file holds after a close, with the size in logical pixels.
  struct Case {
    const char* what;
    WindowGeometry saved;
    std::vector<PhysicalRect> screens;
    double scale;
    PhysicalPosition position;
    PhysicalSize size;
    WindowGeometry kept;
  };
  const std::vector<PhysicalRect> one{{{0, 0}, {1920, 1050}}};
  // The size is capped to the screen first, then the corner is moved until the window fits. Off
  // every screen, x becomes 1920 - 1000 = 920 and y 1050 - 700 = 350. At scale 2, 4000x1000
  // becomes 8000x2000 and is cut to 3840x2000; y stays 50 because 50 + 2000 is within 2100, and
  // the file gets 1920x1000.
  const std::vector<Case> cases{
      {"a size larger than the screen", {200, 100, 40000, 40000, false}, one, 1.0, {0, 0}, {1920, 1050},
       {0, 0, 1920, 1050, false}},
      {"a place off every screen", {5000, 4000, 1000, 700, false}, one, 1.0, {920, 350}, {1000, 700},
       {920, 350, 1000, 700, false}},
      {"the second screen holds the corner",
       {2000, 100, 3000, 700, false},
       {{{0, 0}, {1920, 1050}}, {{1920, 0}, {2560, 1400}}},
       1.0,
       {1920, 100},
       {2560, 700},
       {1920, 100, 2560, 700, false}},
      {"logical sizes on a scaled screen", {100, 50, 4000, 1000, false}, {{{0, 0}, {3840, 2100}}}, 2.0, {0, 50},
       {3840, 2000}, {0, 50, 1920, 1000, false}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(store_window_states(file_, {{"main", c.saved}}), std::nullopt);
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<WindowStatePlugin>(file_));
    // A new app and plugin for each case, so no geometry held from the case before can take part.
    app_ = make_test_app(std::move(plugins));
    app_.backend->work_areas = c.screens;
    FakeWindow& main = create("main");
    main.scale_ = c.scale;
    // The restore at creation ran before the scale was set, so the command repeats it with the
    // case's own scale.
    ASSERT_TRUE(command("restore_state", {{"label", "main"}}).ok);
    EXPECT_EQ(main.position_, c.position) << c.what;
    EXPECT_EQ(main.size_, c.size) << c.what;

    close_requested("main");
    EXPECT_EQ(load_window_states(file_).at("main"), c.kept) << c.what;
  }
}

TEST_F(WindowStatePluginTest, StartsWithDefaultsFromAnOversizedFileAndReplacesIt) {
  // A sparse file: 1 TiB long, no data blocks.
  if (::truncate(file_.c_str(), 1ll << 40) != 0) GTEST_SKIP() << "this file system takes no file of 1 TiB";
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<WindowStatePlugin>(file_));
  app_ = make_test_app(std::move(plugins));
  FakeWindow& main = create("main");
  EXPECT_EQ(main.size_, (PhysicalSize{1280, 800})) << "the window keeps its own size";

  close_requested("main");
  EXPECT_EQ(load_window_states(file_).at("main"), (WindowGeometry{0, 0, 1280, 800, false}));
  EXPECT_LT(fs::file_size(file_), 1024u);
}

TEST_F(WindowStatePluginTest, AnswersItsCommands) {
  FakeWindow& main = create("main");
  EXPECT_EQ(command("filename").payload, ".window-state.json");

  main.position_ = {5, 6};
  EXPECT_TRUE(command("save_window_state").ok);
  EXPECT_EQ(load_window_states(file_).at("main").x, 5);

  // Moving away first proves the restore: 5,6 can only come from the save just made, since the
  // fixture's entry had 200,100.
  main.position_ = {700, 700};
  EXPECT_TRUE(command("restore_state", {{"label", "main"}}).ok);
  EXPECT_EQ(main.position_, (PhysicalPosition{5, 6}));

  InvokeAnswer missing = command("restore_state", {{"label", "nowhere"}});
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.payload, "window not found");
}

}  // namespace
