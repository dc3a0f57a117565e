/*
 * Sends open_url calls to the opener in a headless application and checks which URLs reach the
 * launcher and what the page is told otherwise. The launcher is a fake shared by fixture and
 * plugin, so a test can make it fail or read what it recorded. The scope comes from the program's
 * own access authority, so the expected refusals follow that authority's rules and change with
 * them. The page script is checked on plugins built without an application.
 */
#include "shell/facilities/opener/opener_plugin.hpp"

#include <gtest/gtest.h>

#include "../fs/test_app.hpp"
#include "context/acl/access_authority.hpp"
#include "shell/core/page_script.hpp"

using namespace vyr::shell;
using namespace vyr::shell::testing;

namespace {

// Records a URL only when the launch succeeds, so a failing launch leaves the list as it was.
struct FakeLauncher final : UrlLauncher {
  std::vector<std::string> launched;
  bool fails = false;
  Result<void> launch(const std::string& url) override {
    if (fails) return make_error("no handler for " + url);
    launched.push_back(url);
    return {};
  }
};

// Given the opener with this program's URL scope.
class OpenerPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    launcher_ = std::make_shared<FakeLauncher>();
    // Shared with the scope function below, which is called long after SetUp has returned.
    auto authority = std::make_shared<vyr::context::AccessAuthority>(vyr::context::build_access_authority());
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<OpenerPlugin>(
        true, [launcher = launcher_](AppHandle&) { return launcher; },
        [authority](AppHandle&, const Invocation&) { return vyr::context::granted_url_scope(*authority, {}); }));
    app_ = make_test_app(std::move(plugins));
  }

  InvokeAnswer open(Json args) {
    Answer answer;
    app_.handle().find_plugin("opener")->handle_command(app_.handle(), "open_url",
                                                        json_call("plugin:opener|open_url", "main", std::move(args), answer));
    return answer.wait();
  }

  std::shared_ptr<FakeLauncher> launcher_;
  TestApp app_;
};

TEST_F(OpenerPluginTest, OpensWhatTheScopeAdmitsAndRefusesTheRest) {
  struct Case {
    Json args;
    std::optional<std::string> refusal;
  };
  // The scheme is compared with its case, so HTTPS is refused where https passes. Naming a program
  // to open with is refused even for an admitted URL, and the message then names both.
  const Case cases[] = {
      {{{"url", "https://bpmn.io/"}}, std::nullopt},
      {{{"url", "http://example.org/a?b=c"}}, std::nullopt},
      {{{"url", "mailto:ann@example.org"}}, std::nullopt},
      {{{"url", "tel:+4312345"}}, std::nullopt},
      {{{"url", "ftp://example.org/file"}}, "Not allowed to open url ftp://example.org/file"},
      {{{"url", "file:///etc/passwd"}}, "Not allowed to open url file:///etc/passwd"},
      {{{"url", "HTTPS://bpmn.io/"}}, "Not allowed to open url HTTPS://bpmn.io/"},
      {{{"url", "https://bpmn.io/"}, {"with", "firefox"}}, "Not allowed to open url https://bpmn.io/ with firefox"},
  };
  std::vector<std::string> expected_launches;
  for (const Case& c : cases) {
    InvokeAnswer answer = open(c.args);
    if (c.refusal) {
      EXPECT_FALSE(answer.ok) << c.args;
      EXPECT_EQ(answer.payload, *c.refusal);
    } else {
      EXPECT_TRUE(answer.ok) << c.args << answer.payload;
      expected_launches.push_back(c.args["url"]);
    }
  }
  // Comparing the whole list catches a refused URL that was launched anyway, as well as a missing,
  // repeated or reordered one.
  EXPECT_EQ(launcher_->launched, expected_launches);
}

TEST_F(OpenerPluginTest, AFailedLaunchIsReported) {
  // The URL is within the scope, so the call gets as far as the launcher, whose error text must
  // reach the page unchanged.
  launcher_->fails = true;
  InvokeAnswer answer = open({{"url", "https://bpmn.io/"}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.payload, "no handler for https://bpmn.io/");
}

TEST(OpenerPageScript, IsAddedOnlyWithLinkClickHandling) {
  // A null launcher will do, as nothing is opened here.
  auto launcher = [](AppHandle&) { return std::shared_ptr<UrlLauncher>(); };
  EXPECT_EQ(OpenerPlugin(true, launcher).page_script(), std::string(opener_link_click_script()));
  EXPECT_EQ(OpenerPlugin(false, launcher).page_script(), "");
}

}  // namespace
