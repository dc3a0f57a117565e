/*
 * Builds small asset tables through a fixture and checks how they are looked up, decompressed,
 * listed and copied. The fixture takes plain files to compress, then optionally ready-made
 * streams, policy hashes for all pages and policy hashes by page. Lookups through `fetch` return
 * decompressed content or nothing, while `entries` exposes the compressed streams behind the same
 * paths.
 */
#include "context/assets/frontend_assets.hpp"

#include <gtest/gtest.h>

#include "asset_fixture.hpp"

namespace vyr::context {
namespace {

using testing::AssetFixture;
using testing::text_of;

TEST(FrontendAssets, FetchFindsOnlyTheExactCaseSensitivePath) {
  AssetFixture fixture(testing::Files{{"/index.html", "<html>start</html>"}, {"/_app/env.js", "export {}"}});
  const FrontendAssets assets = fixture.assets();
  ASSERT_TRUE(assets.fetch("/index.html"));
  EXPECT_EQ(text_of(*assets.fetch("/index.html")), "<html>start</html>");
  EXPECT_EQ(text_of(*assets.fetch("/_app/env.js")), "export {}");
  using namespace std::string_view_literals;
  // The view literals keep the last case's embedded NUL: it is 12 characters long, where a C
  // string would end after 11 and match the stored path.
  for (std::string_view miss : {"index.html"sv, "/INDEX.HTML"sv, "/index.html/"sv, "/index.htm"sv,
                                ""sv, "/"sv, "/index.html\0"sv}) {
    EXPECT_FALSE(assets.fetch(miss)) << miss;
  }
}

TEST(FrontendAssets, BrokenStreamsFetchNothing) {
  auto good = testing::compress(std::string(5000, 'a') + "tail");
  // Both damaged streams derive from one that is known to decode: half of it ends too early, and
  // the other has one byte left over after a complete stream. Each must yield nothing rather than
  // partial content.
  auto cut = good;
  cut.resize(cut.size() / 2);
  auto trailing = good;
  trailing.push_back(0x00);
  AssetFixture fixture(testing::Files{}, {{"/cut", cut},
                            {"/garbage", {0xff, 0xfe, 0x01, 0x02}},
                            {"/empty", {}},
                            {"/trailing", trailing},
                            {"/good", good}});
  const FrontendAssets assets = fixture.assets();
  // 5000 repeated letters plus the 4 of "tail". This shows that the broken neighbours don't affect
  // an intact entry.
  EXPECT_EQ(assets.fetch("/good")->size(), 5004u);
  for (const char* broken : {"/cut", "/garbage", "/empty", "/trailing"}) {
    EXPECT_FALSE(assets.fetch(broken)) << broken;
  }
}

TEST(FrontendAssets, FetchGrowsPastTheStoredSizeForHighlyCompressedContent) {
  // 1048576 equal bytes compress to a tiny stream, so an output buffer sized from the stored
  // length has to grow many times before the content fits.
  const std::string big(1 << 20, 'z');
  AssetFixture fixture(testing::Files{{"/big.txt", big}});
  auto content = fixture.assets().fetch("/big.txt");
  ASSERT_TRUE(content);
  EXPECT_EQ(text_of(*content), big);
}

TEST(FrontendAssets, EntriesAreTheStoredStreamsInTableOrder) {
  // Given in reverse order on purpose: the table comes out sorted by path, not in the order of
  // insertion.
  AssetFixture fixture(testing::Files{{"/b.js", "b"}, {"/a.css", "a"}});
  const FrontendAssets assets = fixture.assets();
  ASSERT_EQ(assets.entries().size(), 2u);
  EXPECT_EQ(assets.entries()[0].path, "/a.css");
  EXPECT_EQ(assets.entries()[1].path, "/b.js");
  for (const auto& entry : assets.entries()) {
    EXPECT_EQ(decode_brotli(entry.bytes), assets.fetch(entry.path));
  }
}

TEST(FrontendAssets, HashesForPageAreTheGlobalOnesThenThePagesOwn) {
  const PolicyHash global{PolicyHashKind::script, "'sha256-global'"};
  const PolicyHash own{PolicyHashKind::style, "'sha256-own'"};
  AssetFixture fixture(testing::Files{{"/index.html", "x"}}, {}, {global}, {{"/index.html", {own}}});
  const FrontendAssets assets = fixture.assets();
  auto page = assets.hashes_for_page("/index.html");
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0].text, global.text);
  EXPECT_EQ(page[1].text, own.text);
  // A page without hashes of its own, even one that isn't in the table, still gets the global
  // ones.
  auto other = assets.hashes_for_page("/missing");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].text, global.text);
}

TEST(FrontendAssets, ACopyKeepsWorkingAfterTheOriginalIsGone) {
  AssetFixture fixture(testing::Files{{"/index.html", "start"}});
  // The optional lets the test destroy the original at a chosen point. The fixture outlives both
  // objects, so only independence from the original `FrontendAssets` is tested.
  std::optional<FrontendAssets> original = fixture.assets();
  const FrontendAssets copy = *original;
  original.reset();
  EXPECT_EQ(text_of(*copy.fetch("/index.html")), "start");
}

}  // namespace
}  // namespace vyr::context
