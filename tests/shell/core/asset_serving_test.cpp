// What the shell serves from the embedded front end: the content-hashed build files are marked
// for caching, everything else (the start page, its fallbacks, the environment module) is not.
#include <gtest/gtest.h>

#include <string>

#include "context/app_context.hpp"
#include "context/assets/embedded_assets.hpp"
#include "shell/core/app_builder.hpp"
#include "tests/shell/core/fake_backend.hpp"

namespace vyr::shell::testing {
namespace {

TEST(AssetServing, MarksOnlyContentHashedFilesAsImmutable) {
  const context::FrontendAssets assets = context::embedded_frontend_assets();
  std::string hashed;
  for (const auto& entry : assets.entries()) {
    if (std::string_view(entry.path).starts_with("/_app/immutable/entry/")) hashed = std::string(entry.path);
  }
  ASSERT_FALSE(hashed.empty());

  auto record = std::make_shared<FakeBackend::Record>();
  auto built = AppBuilder{}.build(context::build_app_context(assets), std::make_unique<FakeBackend>(record));
  ASSERT_TRUE(built.ok());
  BackendHost& host = *record->host;

  struct Case {
    std::string path;
    int status;
    bool immutable;
  };
  const Case cases[] = {
      {hashed, 200, true},
      {"/", 200, false},
      {"/index.html", 200, false},
      {"/_app/env.js", 200, false},
      {"/_app/version.json", 200, false},
      {"/_app/immutable/entry/gone.js", 200, false},  // falls back to the start page
  };
  for (const auto& c : cases) {
    const AssetResponse served = host.serve_asset(c.path);
    EXPECT_EQ(served.status, c.status) << c.path;
    EXPECT_EQ(served.immutable, c.immutable) << c.path;
    EXPECT_FALSE(served.body.empty()) << c.path;
  }
}

}  // namespace
}  // namespace vyr::shell::testing
