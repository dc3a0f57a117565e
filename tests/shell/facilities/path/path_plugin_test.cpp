/*
 * Drives the path plugin the way a page would, through a test app and a JSON command, with a fixed
 * path service behind it. The base directory named in the arguments goes to that service, and the
 * folder it returns comes back as the payload or as an error.
 */
#include "shell/facilities/path/path_plugin.hpp"

#include <gtest/gtest.h>

#include "../fs/test_app.hpp"

using namespace vyr::shell;
using namespace vyr::shell::testing;
using vyr::context::BaseDirectory;

namespace {

// The two folders suffice for the successful calls; every other directory has none, so `font` ends
// in the error checked below.
struct FixedFolders final : vyr::context::PathService {
  std::optional<std::filesystem::path> folder(BaseDirectory directory) const override {
    if (directory == BaseDirectory::home) return "/home/ann";
    if (directory == BaseDirectory::app_config) return "/home/ann/.config/studio.vyr";
    return std::nullopt;
  }
};

TEST(PathPlugin, ResolvesBaseDirectoriesThroughThePathService) {
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<PathPlugin>(std::make_shared<FixedFolders>()));
  TestApp app = make_test_app(std::move(plugins));
  auto resolve = [&](Json args) {
    Answer answer;
    app.handle().find_plugin("path")->handle_command(app.handle(), "resolve_directory",
                                                     json_call("plugin:path|resolve_directory", "main", args, answer));
    return answer.wait();
  };

  EXPECT_EQ(resolve({{"directory", "home"}}).payload, "/home/ann");
  // A directory may be given as a bare word or as its $ variable; the relative path is appended to
  // the folder.
  EXPECT_EQ(resolve({{"directory", "$APPCONFIG"}, {"path", ".window-state.json"}}).payload,
            "/home/ann/.config/studio.vyr/.window-state.json");
  InvokeAnswer none = resolve({{"directory", "font"}});
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.payload, "unknown path: $FONT has no folder on this platform");
  EXPECT_FALSE(resolve({{"directory", "log"}}).ok) << "$LOG is no variable of the path service";
}

}  // namespace
