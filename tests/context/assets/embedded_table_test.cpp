// The table generated from this build's front end.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>

#include "context/assets/asset_request.hpp"
#include "context/assets/embedded_assets.hpp"

namespace vyr::context {
namespace {

// The length test comes first because the subtraction is unsigned: a suffix longer than `s` would
// wrap to a huge offset and make `substr` throw instead of returning false.
bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Recomputes a Content-Security-Policy source expression independently of the table: the SHA-256
// digest of the uncompressed file, in padded base64, between single quotes. The encoded-length
// macro counts the terminating NUL, so `base64` can be read as a C string.
std::string policy_hash_of(const std::vector<std::uint8_t>& content) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, content.data(), content.size());
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(base64) + "'";
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because `tolower` is undefined for negative values, which
  // a plain char above 0x7F may have.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

TEST(EmbeddedAssets, EveryEntryIsAWellFormedStreamOfItsFile) {
  const FrontendAssets assets = embedded_frontend_assets();
  ASSERT_FALSE(assets.entries().empty());
  EXPECT_TRUE(assets.fetch("/index.html"));
  EXPECT_TRUE(assets.fetch("/favicon.png"));
  EXPECT_TRUE(assets.page_hash_map().empty());
  // Starts as an empty view, which sorts before every non-empty path, so the first entry passes.
  // The strict comparison also rules out duplicate paths.
  std::string_view previous;
  for (const auto& entry : assets.entries()) {
    EXPECT_EQ(entry.path.front(), '/');
    EXPECT_EQ(entry.path.find('\\'), std::string_view::npos);
    EXPECT_LT(previous, entry.path) << "table is sorted byte-wise";
    previous = entry.path;
    // Has to stop the test on failure, since the next check reads the first byte.
    ASSERT_FALSE(entry.bytes.empty());
    EXPECT_EQ(entry.bytes[0] & 0x0F, 0x0B) << entry.path << ": stream declares a 22-bit window";
    auto content = assets.fetch(entry.path);
    ASSERT_TRUE(content) << entry.path;
    EXPECT_EQ(decode_brotli(entry.bytes), content);
  }
}

TEST(EmbeddedAssets, OneScriptHashPerJsFileInCaseBlindPathOrder) {
  const FrontendAssets assets = embedded_frontend_assets();
  std::vector<std::string_view> scripts;
  for (const auto& entry : assets.entries()) {
    if (ends_with(entry.path, ".js")) scripts.push_back(entry.path);
  }
  // The table is in byte order, where "/B.js" precedes "/a.js"; lowering both puts "/a.js" first.
  // The stable sort keeps table order for paths that differ only in case.
  std::stable_sort(scripts.begin(), scripts.end(),
                   [](std::string_view a, std::string_view b) { return lower(a) < lower(b); });
  const auto hashes = assets.hashes_for_page("/index.html");
  ASSERT_EQ(hashes.size(), scripts.size());
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    EXPECT_EQ(hashes[i].kind, PolicyHashKind::script);
    // The 32 digest bytes take 44 base64 characters; with the 8 of `'sha256-` and the closing
    // quote that makes 53.
    EXPECT_EQ(hashes[i].text.size(), 53u);
    EXPECT_EQ(hashes[i].text, policy_hash_of(*assets.fetch(scripts[i]))) << scripts[i];
  }
}

TEST(EmbeddedAssets, ModulesAreServedAsJavaScript) {
  const FrontendAssets assets = embedded_frontend_assets();
  for (const auto& entry : assets.entries()) {
    if (!ends_with(entry.path, ".js")) continue;
    // `std::get` throws if the request resolves to another alternative, so a script that isn't
    // served fails the test here.
    auto served = std::get<ServedAsset>(resolve_asset_request(assets, entry.path));
    EXPECT_EQ(served.key, entry.path);
    EXPECT_EQ(served.content_type, "text/javascript");
  }
  auto start = std::get<ServedAsset>(resolve_asset_request(assets, "/"));
  EXPECT_EQ(start.key, "/index.html");
}

}  // namespace
}  // namespace vyr::context
