/*
 * Tests the way from a requested path to the file served for it. asset_key_for_path turns the
 * request into a rooted key, resolve_asset_request looks up that key and its fallbacks in the
 * asset table, content_type_for derives the type from the extension, and utf8_lossy repairs
 * invalid text. The tables of files come from AssetFixture, so the bodies compared here have been
 * through real Brotli streams.
 */
#include "context/assets/asset_request.hpp"

#include <gtest/gtest.h>

#include <random>

#include "asset_fixture.hpp"
#include "context/text/utf8_lossy.hpp"

namespace vyr::context {
namespace {

using testing::AssetFixture;
using testing::text_of;

TEST(AssetKey, RequestPathsBecomeRootedKeys) {
  struct Case {
    const char* path;
    const char* key;
  } cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"index.html", "/index.html"},
      {"/index.html/", "/index.html"},
      {"/_app/env.js", "/_app/env.js"},
      {"//_app///env.js", "/_app/env.js"},
      {"/_app\\immutable\\x.js", "/_app/immutable/x.js"},
      {"/a/./b/../c", "/a/c"},
      {"/../../etc/passwd", "/etc/passwd"},          // never above the table's root
      {"/%2e%2e/%2E%2E/secret", "/secret"},
      {"/_app%2Fenv.js", "/_app/env.js"},            // escaped separators separate
      {"/_app%5Cenv.js", "/_app/env.js"},
      {"/my%20file.txt", "/my file.txt"},
      {"/%zz%4", "/%zz%4"},                          // broken escapes stay as written
      {"/%FF.js", "/\xEF\xBF\xBD.js"},               // invalid UTF-8 -> U+FFFD
      {"/..", "/"},
  };
  // Escapes are decoded before the path is split, so "%2e%2e" acts as ".." and "%2F" as a
  // separator. In "/a/./b/../c" the dot is dropped and ".." removes "b", leaving "/a/c"; a ".."
  // with nothing left to remove is ignored. The start page replaces only a request that is empty
  // from the outset, which is why "/.." gives "/".
  for (const auto& c : cases) EXPECT_EQ(asset_key_for_path(c.path), c.key) << c.path;
}

TEST(AssetKey, AnyByteTextGivesARootedValidKeyWithoutDotComponents) {
  std::mt19937 random(7);
  // Separators, dots, percent signs with hex digits, and bytes that form whole or broken UTF-8.
  // The zero byte is appended separately because the constructor stops reading the literal at the
  // first one.
  const std::string alphabet = std::string("/\\.%2fF5cC0aZ\xff\xc3\xa9\x80 ") + '\0';
  for (int round = 0; round < 5000; ++round) {
    std::string path;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) path += alphabet[random() % alphabet.size()];
    const std::string key = asset_key_for_path(path);
    ASSERT_EQ(key.front(), '/') << path;
    // utf8_lossy changes only invalid sequences, so an unchanged key is valid UTF-8.
    EXPECT_EQ(utf8_lossy(key), key) << path;
    std::size_t start = 1;
    // Runs one step past the last character so that the final component is checked as well. For
    // "/a/c" it cuts "a" at i = 2 and "c" at i = 4. An empty component, from a doubled or trailing
    // slash, is accepted only when the whole key is "/".
    for (std::size_t i = 1; i <= key.size(); ++i) {
      if (i < key.size() && key[i] != '/') continue;
      const std::string component = key.substr(start, i - start);
      EXPECT_TRUE(component != "." && component != ".." && component.find('\\') == std::string::npos &&
                  (!component.empty() || key == "/"))
          << path << " -> " << key;
      start = i + 1;
    }
  }
}

TEST(AssetRequest, FallsBackThroughHtmlAndIndexToTheStartPage) {
  AssetFixture fixture(testing::Files{{"/index.html", "start"},
                        {"/about.html", "about"},
                        {"/docs/index.html", "docs"},
                        {"/_app/env.js", "export const env = {}"}});
  const FrontendAssets assets = fixture.assets();
  struct Case {
    const char* path;
    const char* key;
    const char* body;
  } cases[] = {
      {"/", "/index.html", "start"},
      {"", "/index.html", "start"},
      {"/about", "/about.html", "about"},
      {"/docs", "/docs/index.html", "docs"},
      {"/docs/", "/docs/index.html", "docs"},
      {"/settings", "/index.html", "start"},
      {"/index.html/", "/index.html", "start"},
      {"/_app/%65nv.js", "/_app/env.js", "export const env = {}"},
      {"/../../../../etc/passwd", "/index.html", "start"},
  };
  // The key reported is the one found, not the one asked for: "/docs" has neither a file of that
  // name nor "/docs.html", so it is served as "/docs/index.html". "/settings" has no file under
  // any of these names and gets the start page.
  for (const auto& c : cases) {
    auto result = resolve_asset_request(assets, c.path);
    ASSERT_TRUE(std::holds_alternative<ServedAsset>(result)) << c.path;
    const auto& served = std::get<ServedAsset>(result);
    EXPECT_EQ(served.key, c.key) << c.path;
    EXPECT_EQ(text_of(served.body), c.body) << c.path;
  }
}

TEST(AssetRequest, WithoutAStartPageAMissingPathIsNotFound) {
  AssetFixture fixture(testing::Files{{"/a.js", "a"}});
  auto result = resolve_asset_request(fixture.assets(), "/settings");
  ASSERT_TRUE(std::holds_alternative<AssetNotFound>(result));
  // The message names the requested path, not the start page that was tried last.
  EXPECT_EQ(std::get<AssetNotFound>(result).message, "asset not found: /settings");
}

TEST(AssetRequest, HtmlIsServedAsValidUtf8OtherFilesAsStored) {
  AssetFixture fixture(testing::Files{{"/index.html", "caf\xC3\xA9 \xFF\xFE end"}, {"/bin.png", "\xFF\xFE"}});
  const FrontendAssets assets = fixture.assets();
  auto page = std::get<ServedAsset>(resolve_asset_request(assets, "/"));
  // The two invalid bytes each become U+FFFD, while the valid two-byte letter before them is kept.
  EXPECT_EQ(text_of(page.body), "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD end");
  auto image = std::get<ServedAsset>(resolve_asset_request(assets, "/bin.png"));
  // The same two bytes stay untouched in a .png, since replacing them would damage binary data.
  EXPECT_EQ(text_of(image.body), "\xFF\xFE");
}

TEST(AssetRequest, ContentTypesByExtension) {
  struct Case {
    const char* key;
    const char* type;
  } cases[] = {
      {"/index.html", "text/html"},           {"/_app/env.js", "text/javascript"},
      {"/a.mjs", "text/javascript"},          {"/2.css", "text/css"},
      {"/_app/version.json", "application/json"}, {"/favicon.png", "image/png"},
      {"/bpmn.svg", "image/svg+xml"},          {"/bpmn.woff2", "font/woff2"},
      {"/bpmn.woff", "font/woff"},             {"/bpmn.ttf", "font/ttf"},
      {"/bpmn.eot", "application/vnd.ms-fontobject"}, {"/x.js.map", "application/json"},
      {"/noext", "application/octet-stream"},
  };
  // Only the last extension counts, so "/x.js.map" is JSON and not JavaScript. A name without one
  // gets the general binary type.
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.key), c.type) << c.key;
}

TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubsequence) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},                 // euro sign
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},         // emoji
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},         // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xE2\x82", "\xEF\xBF\xBD"},                     // cut short at the end
      {"\xE2\x82x", "\xEF\xBF\xBDx"},
      {"\xF5\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  // One replacement stands for the longest piece that could still have begun a valid character. E2
  // 82 is such a beginning and gives one, and the "x" after it survives. In ED A0 80 the A0 may
  // not follow ED, so each byte is replaced separately, giving three.
  for (const auto& c : cases) EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vyr::context
