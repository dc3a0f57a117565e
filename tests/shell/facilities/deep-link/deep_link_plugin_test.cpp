#include "shell/facilities/deep-link/deep_link_plugin.hpp"

#include <gtest/gtest.h>

#include "../fs/test_app.hpp"

using namespace vyr::shell;
using namespace vyr::shell::testing;

namespace {

Json get_current(TestApp& app) {
  Answer answer;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
  // return one.
  EXPECT_TRUE(app.handle().find_plugin("deep-link")->handle_command(
      app.handle(), "get_current", json_call("plugin:deep-link|get_current", "main", Json::object(), answer)));
  return answer.wait().payload;
}

TEST(DeepLinkPlugin, ReportsNoLinkWithoutDeclaredSchemes) {
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<DeepLinkPlugin>(std::vector<std::string>{"vyr://open"}));
  TestApp app = make_test_app(std::move(plugins));

  EXPECT_TRUE(get_current(app).is_null());
  EXPECT_EQ(app.handle().require_state<DeepLinkUrls>().current(), std::nullopt);
}

TEST(DeepLinkPlugin, ReportsTheStartupLinkOfADeclaredScheme) {
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<DeepLinkPlugin>(std::vector<std::string>{"vyr://open"}));
  TestApp app = make_test_app(std::move(plugins), false, {{"deep-link", {{"desktop", {{"schemes", {"vyr"}}}}}}});

  EXPECT_EQ(get_current(app), Json::array({"vyr://open"}));
}

}  // namespace
