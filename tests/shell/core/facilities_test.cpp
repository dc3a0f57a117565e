// The core facilities app and window, called through the bridge with the program's grants.
#include "shell/facilities/app/app_facility.hpp"
#include "shell/facilities/window/window_facility.hpp"
#include "tests/shell/core/shell_fixture.hpp"

namespace vyr::shell::testing {
namespace {

// Calls the app and window commands as a page would and compares the answers with the
// configuration and with the fake window's state. Both facilities are added as core plugins before
// the application is built, and each call travels through the bridge and is pumped until answered.
// The window test also changes the window from native code, so it shows that both sides see the
// same window.
class CoreFacilities : public ShellFixture {
 protected:
  void SetUp() override {
    AppBuilder builder;
    builder.core_plugin(make_window_facility()).core_plugin(make_app_facility());
    start(builder);
  }
};

TEST_F(CoreFacilities, AppAnswersTheConfiguredIdentity) {
  EXPECT_EQ(call("main", "plugin:app|version").payload, "0.3.2");
  EXPECT_EQ(call("main", "plugin:app|name").payload, "VYRStudio");
  EXPECT_EQ(call("main", "plugin:app|identifier").payload, handle().config().identifier);
  // The command name is built from the shared constant, so the test follows it if it is renamed.
  EXPECT_EQ(call("main", std::string("plugin:app|") + kShellVersionCommand).payload, std::string(kShellVersion));
  EXPECT_TRUE(call("main", "plugin:app|bundle_type").ok);
  // Granted, not offered.
  EXPECT_EQ(call("main", "plugin:app|register_listener").payload, "Command register_listener not found");
}

TEST_F(CoreFacilities, WindowCommandsActOnTheCallerOrTheNamedWindow) {
  ASSERT_TRUE(handle().get_window("main")->set_outer_position({120, -40}).ok());
  // No label is sent, so the command acts on the window that made the call. The negative y shows
  // that positions left of or above the origin keep their sign.
  EXPECT_EQ(call("main", "plugin:window|outer_position").payload, (Json{{"x", 120}, {"y", -40}}));
  EXPECT_TRUE(call("main", "plugin:window|set_title", {{"label", "main"}, {"value", "a.vyr - VYR Studio"}}).ok);
  EXPECT_EQ(call("main", "plugin:window|title").payload, "a.vyr - VYR Studio");
  // The configured logical size of 1280 by 800 comes back unchanged as pixels because the fake
  // window's scale factor is 1.0.
  EXPECT_EQ(call("main", "plugin:window|inner_size").payload, (Json{{"width", 1280}, {"height", 800}}));
  EXPECT_EQ(call("main", "plugin:window|is_maximized").payload, false);
  EXPECT_EQ(call("main", "plugin:window|get_all_windows").payload, Json::array({"main"}));

  // The label is there but the value is not, so the failure must name value, and set_title without
  // its plugin prefix.
  PageAnswer missing = call("main", "plugin:window|set_title", {{"label", "main"}});
  EXPECT_EQ(missing.payload,
            "invalid args `value` for command `set_title`: command set_title missing required key value");
  // A label that matches no window gives an error and does not fall back to the caller.
  EXPECT_EQ(call("main", "plugin:window|title", {{"label", "window-gone"}}).payload, "window not found");
}

}  // namespace
}  // namespace vyr::shell::testing
