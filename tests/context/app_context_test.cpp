/*
 * Tests that build_app_context joins configuration, package metadata, icon, access authority and
 * assets into one AppContext, that repeated builds agree, and that a context can be built on
 * another thread and handed over. The tests that build one use an AssetFixture with a single page
 * as the asset table. The last test covers the error raised when building fails.
 */
#include "context/app_context.hpp"

#include <gtest/gtest.h>

#include <future>

#include "assets/asset_fixture.hpp"

namespace vyr::context {
namespace {

TEST(AppContext, CarriesEveryPartAndTheAbsentSlots) {
  testing::AssetFixture fixture(testing::Files{{"/index.html", "start"}});
  const AppContext context = build_app_context(fixture.assets());
  EXPECT_EQ(context.configuration.product_name, "VYRStudio");
  EXPECT_EQ(context.package_metadata.name, "VYRStudio");
  EXPECT_FALSE(context.app_icon_bytes);
  ASSERT_TRUE(context.default_window_icon);
  // Compares addresses, not pixels: the context has to refer to the same image memory as
  // default_window_icon(), so a copy with equal contents would fail.
  EXPECT_EQ(context.default_window_icon->rgba.data(), default_window_icon().rgba.data());
  EXPECT_EQ(context.access_authority.allowed().size(), 106u);
  EXPECT_EQ(context.access_authority.catalogue().manifests.size(), 17u);
  EXPECT_FALSE(context.access_authority.app_commands_checked());
  EXPECT_FALSE(context.plugin_global_scripts);
  auto page = context.asset_provider.fetch("/index.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(testing::text_of(*page), "start");
}

TEST(AppContext, TheProviderOwnsItsCopyOfTheAssetsValue) {
  testing::AssetFixture fixture(testing::Files{{"/index.html", "start"}});
  // Held by pointer so that it can be destroyed before the fetch below. The fixture itself stays
  // alive; only the FrontendAssets object goes, so a provider that kept a reference to it would
  // break here.
  auto assets = std::make_unique<FrontendAssets>(fixture.assets());
  const AppContext context = build_app_context(*assets);
  assets.reset();
  EXPECT_TRUE(context.asset_provider.fetch("/index.html"));
  EXPECT_EQ(context.asset_provider.entries().size(), 1u);
}

TEST(AppContext, TwoBuildsHaveTheSameContents) {
  testing::AssetFixture fixture(testing::Files{{"/index.html", "start"}});
  const AppContext a = build_app_context(fixture.assets());
  // The second context comes from the thread's entry function, so the comparison also shows that
  // both ways of building give the same result.
  const AppContext b = context_thread_main(fixture.assets());
  EXPECT_EQ(a.configuration.app.windows, b.configuration.app.windows);
  EXPECT_EQ(a.configuration.plugins, b.configuration.plugins);
  EXPECT_EQ(a.package_metadata.version, b.package_metadata.version);
  EXPECT_EQ(a.access_authority.allowed(), b.access_authority.allowed());
  EXPECT_EQ(a.access_authority.catalogue(), b.access_authority.catalogue());
}

TEST(AppContext, BuildsOnAThreadOfItsOwnAndMovesOut) {
  testing::AssetFixture fixture(testing::Files{{"/index.html", "start"}});
  const FrontendAssets assets = fixture.assets();
  // launch::async forces a separate thread; the default policy could run the call lazily inside
  // get(). Capturing assets by reference works because get() waits for the thread before assets
  // goes out of scope.
  auto future = std::async(std::launch::async, [&] { return context_thread_main(assets); });
  AppContext context = future.get();
  EXPECT_EQ(context.configuration.app.windows.at(0).label, "main");
}

TEST(AppContext, FatalErrorsNameTheContextsSourceLocation) {
  try {
    fatal_context_error("the text does not parse");
    // Reached only if nothing was thrown. An exception of another type passes the handler and is
    // reported by the test framework.
    FAIL() << "no error";
  } catch (const ContextBuildError& error) {
    const std::string message = error.what();
    // Looks for parts of the message, so the wording between them may change, but the location
    // text must stay exactly as written here.
    EXPECT_NE(message.find("result held an error"), std::string::npos) << message;
    EXPECT_NE(message.find("the text does not parse"), std::string::npos) << message;
    EXPECT_NE(message.find("src/lib:157:16"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace vyr::context
