/*
 * Checks how the JSON of an update response becomes a manifest and how one download entry is then
 * chosen from it. A manifest is either flat, with `url` and `signature` at the top, or has a
 * `platforms` object keyed by target. Reading validates the body first; selection then walks a
 * list of keys in order of preference. Failures in both steps arrive as UpdaterError.
 */
#include "shell/facilities/updater/release_manifest.hpp"

#include "shell/facilities/updater/platform_target.hpp"
#include "shell/facilities/updater/updater_error.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

using nlohmann::json;

// Gives the reader's error text, or an empty text when the body is accepted. A JSON library
// exception is not caught here, so it would fail the test: the reader has to turn wrong types into
// UpdaterError itself.
std::string reading_error(const json& body) {
  try {
    read_release_manifest(body);
  } catch (const UpdaterError& e) {
    return e.what();
  }
  return "";
}

const json kEntry = {{"url", "https://example.test/p.msi"}, {"signature", "c2ln"}};

TEST(ReleaseManifest, ReadsVersionOrNameWithoutLeadingV) {
  struct Case {
    json body;
    const char* version;
  };
  // All leading v's are removed, so vv1.0.0-rc.1 reads as 1.0.0-rc.1. The last row has `name` in
  // place of `version` and needs no top-level `url`, because `platforms` supplies the entries.
  const Case cases[] = {
      {{{"version", "0.4.0"}, {"url", "https://e.test/a"}, {"signature", "s"}}, "0.4.0"},
      {{{"version", "v0.4.0"}, {"url", "https://e.test/a"}, {"signature", "s"}}, "0.4.0"},
      {{{"version", "vv1.0.0-rc.1"}, {"url", "https://e.test/a"}, {"signature", "s"}}, "1.0.0-rc.1"},
      {{{"name", "v0.5.1"}, {"platforms", {{"windows-x86_64", kEntry}}}}, "0.5.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(context::to_string(read_release_manifest(c.body).version), c.version);
}

TEST(ReleaseManifest, RefusesManifestsThatDoNotMatchTheFormat) {
  struct Case {
    json body;
    std::string text;  // empty: any reader text will do
  };
  // Without `platforms`, both `url` and `signature` are required. An optional field such as
  // `notes` may be absent, but is refused when it has the wrong type.
  const Case cases[] = {
      {json::array(), ""},
      {{{"url", "https://e.test/a"}, {"signature", "s"}}, "missing field `version`"},
      {{{"version", 4}, {"url", "https://e.test/a"}, {"signature", "s"}}, ""},
      {{{"version", "four"}, {"url", "https://e.test/a"}, {"signature", "s"}}, ""},
      {{{"version", std::string(100000, '9') + ".0.0"}, {"url", "https://e.test/a"}, {"signature", "s"}}, ""},
      {{{"version", "0.4.0"}, {"signature", "s"}}, "the `url` field was not set on the updater response"},
      {{{"version", "0.4.0"}, {"url", "https://e.test/a"}}, "the `signature` field was not set on the updater response"},
      {{{"version", "0.4.0"}, {"url", "not a url"}, {"signature", "s"}}, ""},
      {{{"version", "0.4.0"}, {"url", 7}, {"signature", "s"}}, ""},
      {{{"version", "0.4.0"}, {"platforms", "windows"}}, ""},
      {{{"version", "0.4.0"}, {"platforms", {{"windows-x86_64", {{"url", "https://e.test/a"}}}}}}, ""},
      {{{"version", "0.4.0"}, {"notes", 3}, {"url", "https://e.test/a"}, {"signature", "s"}}, ""},
  };
  for (const Case& c : cases) {
    std::string text = reading_error(c.body);
    EXPECT_FALSE(text.empty()) << c.body.dump().substr(0, 80);
    if (!c.text.empty()) {
      EXPECT_EQ(text, c.text);
    }
    // The row with 100000 nines is the one at stake: quoting the version in the message would
    // break this limit.
    EXPECT_LT(text.size(), 200u) << "the reader must not echo huge values";
  }
}

TEST(ReleaseManifest, ChecksPubDateAsRfc3339) {
  // The third date gathers the rare forms that are allowed: a leap day, a lower-case `t`, second
  // 60 and a negative offset with minutes.
  const char* good[] = {"2026-12-21T03:00:00Z", "2026-12-21T03:00:00.123+01:00", "2024-02-29t23:59:60-05:30"};
  // Among these, 2025 has no 29 February, hour 24 is out of range, and a time without an offset is
  // incomplete.
  const char* bad[] = {"2026-12-21", "2026-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2026-12-21T24:00:00Z",
                       "2026-12-21T03:00:00", "yesterday", "2026-12-21T03:00:00Z trailing"};
  json body = {{"version", "0.4.0"}, {"url", "https://e.test/a"}, {"signature", "s"}};
  for (const char* date : good) {
    body["pub_date"] = date;
    EXPECT_EQ(reading_error(body), "") << date;
  }
  for (const char* date : bad) {
    body["pub_date"] = date;
    EXPECT_TRUE(reading_error(body).starts_with("invalid value for `pub_date`: ")) << date;
  }
}

TEST(ReleaseManifest, PicksTheFirstPlatformKeyPresent) {
  // The key with the bundle type comes before the plain one, so a package of the installed kind
  // wins. Without a bundle type only the plain key is left.
  const auto keys = platform_keys(BundleType::Msi);
  ASSERT_EQ(keys, (std::vector<std::string>{"windows-x86_64-msi", "windows-x86_64"}));
  EXPECT_EQ(platform_keys(std::nullopt), (std::vector<std::string>{"windows-x86_64"}));

  // The JSON object sorts its keys, which puts the plain entry first; getting the msi one shows
  // that the order of `keys` decides. The top-level entry is passed over as well.
  json both = {{"version", "0.4.0"},
               {"url", "https://e.test/top"},
               {"signature", "top"},
               {"platforms",
                {{"windows-x86_64", {{"url", "https://e.test/plain"}, {"signature", "plain"}}},
                 {"windows-x86_64-msi", {{"url", "https://e.test/msi"}, {"signature", "msi"}}}}}};
  EXPECT_EQ(select_platform_entry(read_release_manifest(both), keys).url, "https://e.test/msi");

  // With the msi entry gone the second key matches, still ahead of the top-level `url`.
  both["platforms"].erase("windows-x86_64-msi");
  EXPECT_EQ(select_platform_entry(read_release_manifest(both), keys).url, "https://e.test/plain");

  // A flat manifest names no platform, so its one entry serves whatever keys are asked for.
  json top = {{"version", "0.4.0"}, {"url", "https://e.test/top"}, {"signature", "top"}};
  EXPECT_EQ(select_platform_entry(read_release_manifest(top), keys).signature, "top");

  json other = {{"version", "0.4.0"}, {"platforms", {{"linux-x86_64", kEntry}}}};
  try {
    select_platform_entry(read_release_manifest(other), keys);
    FAIL() << "no entry for this platform must fail";
  } catch (const UpdaterError& e) {
    // The message lists the keys that were tried, in the order they were tried.
    EXPECT_STREQ(e.what(),
                 "None of the fallback platforms `[\"windows-x86_64-msi\", \"windows-x86_64\"]` were found in the "
                 "response `platforms` object");
  }
}

}  // namespace
}  // namespace vyr::shell::updater
