/*
 * Runs Updater::check() against a local HTTPS server and checks which release it reports, or which
 * error text it throws. A test sets the routes, builds a context with one or more endpoints, and
 * calls check() or check_error() on it. The server belongs to the whole suite, while routes are
 * cleared before each test, so a test must serve what it needs itself. The request log shows which
 * endpoint was asked last and with what headers.
 */
#include "shell/facilities/updater/updater.hpp"

#include "shell/facilities/updater/body_limits.hpp"
#include "shell/facilities/updater/updater_error.hpp"
#include "update_server.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

using nlohmann::json;

class UpdaterCheckTest : public ::testing::Test {
 protected:
  // One server serves the whole suite; the pointer is valid only between this call and
  // TearDownTestSuite.
  static void SetUpTestSuite() { world_ = new test::UpdateServer(); }
  static void TearDownTestSuite() { delete world_; }
  void SetUp() override { world_->clear_routes(); }

  static std::string url(const std::string& path) { return world_->https().url(path); }
  // Default arguments are evaluated at each call, so url() reads world_ after the suite has set it
  // up, not at load time.
  static UpdaterContext context(std::vector<std::string> endpoints = {url("/latest.json")}) {
    return world_->context(std::move(endpoints));
  }
  static std::optional<Update> check(const UpdaterContext& c = context()) { return Updater::build(c).check(); }
  static std::string check_error(const UpdaterContext& c = context()) {
    try {
      check(c);
    } catch (const UpdaterError& e) {
      return e.what();
    }
    // A check that throws nothing gives this text, which matches no expected error, so the
    // comparison fails visibly.
    return "(no error)";
  }
  static void serve_manifest(const json& manifest, const std::string& path = "/latest.json") {
    world_->route(path, {{"status", 200}, {"body", manifest.dump()}, {"headers", {{"Content-Type", "application/json"}}}});
  }
  // The package host is not the test server: check() has to succeed from the manifest alone.
  static json manifest(const std::string& version) {
    return test::UpdateServer::manifest(version, "https://updates.vyr.test/p.msi", "c2ln");
  }

  static test::UpdateServer* world_;
};

test::UpdateServer* UpdaterCheckTest::world_ = nullptr;

TEST_F(UpdaterCheckTest, NoContentMeansNoNewerRelease) {
  world_->route("/latest.json", {{"status", 204}});
  EXPECT_EQ(check(), std::nullopt);
}

// The body is valid JSON, so the status alone decides. The 302 carries no Location and counts as
// an error status like the others.
TEST_F(UpdaterCheckTest, ErrorStatusesGiveNoManifest) {
  for (int status : {404, 500, 302}) {
    world_->route("/latest.json", {{"status", status}, {"body", "{}"}});
    EXPECT_EQ(check_error(), "Could not fetch a valid release JSON from the remote") << status;
  }
}

// The running version is 0.3.2. A leading v is dropped from the reported version, `name` stands in
// for a missing `version`, and url and signature may stand at the top level instead of under
// `platforms`. Build metadata counts in the comparison: 0.3.2+build.7 is offered as newer than
// 0.3.2.
TEST_F(UpdaterCheckTest, ComparesTheReleaseWithTheCurrentVersion) {
  struct Case {
    json manifest;
    std::optional<std::string> update;
  };
  json by_name = manifest("v0.4.0");
  by_name.erase("version");
  by_name["name"] = "v0.4.0";
  json top_level = {{"version", "0.3.3"}, {"url", "https://updates.vyr.test/any.msi"}, {"signature", "c2ln"}};
  const Case cases[] = {
      {manifest("v0.3.2"), std::nullopt},
      {manifest("0.3.2+build.7"), "0.3.2+build.7"},
      {manifest("0.3.1"), std::nullopt},
      {manifest("0.3.3-rc.1"), "0.3.3-rc.1"},
      {manifest("v0.4.0"), "0.4.0"},
      {by_name, "0.4.0"},
      {top_level, "0.3.3"},
  };
  for (const Case& c : cases) {
    serve_manifest(c.manifest);
    auto update = check();
    // Ends the test on a mismatch, so the expected version below is read only when it exists.
    ASSERT_EQ(update.has_value(), c.update.has_value()) << c.manifest.dump();
    if (update) {
      EXPECT_EQ(update->version, *c.update);
    }
  }
}

// The entry named after the bundle type wins over the plain platform entry, which serves once the
// specific one is erased.
TEST_F(UpdaterCheckTest, UsesTheEntryOfThisBuildAndItsFallback) {
  json m = manifest("0.4.0");
  m["platforms"]["windows-x86_64-msi"] = {{"url", "https://updates.vyr.test/p-msi.msi"}, {"signature", "bXNp"}};
  serve_manifest(m);
  auto update = check();
  ASSERT_TRUE(update);
  EXPECT_EQ(update->download_url, "https://updates.vyr.test/p-msi.msi");
  EXPECT_EQ(update->signature, "bXNp");

  m["platforms"].erase("windows-x86_64-msi");
  serve_manifest(m);
  EXPECT_EQ(check()->download_url, "https://updates.vyr.test/p.msi");
}

// The platform is looked up before the version can end the check: v0.3.2 is no update, yet it
// gives the same error as 0.9.0.
TEST_F(UpdaterCheckTest, AManifestWithoutThisPlatformFailsEvenWhenNotNewer) {
  const std::string text =
      "None of the fallback platforms `[\"windows-x86_64-msi\", \"windows-x86_64\"]` were found in the response "
      "`platforms` object";
  for (const char* version : {"v0.3.2", "0.9.0"}) {
    json m = manifest(version);
    // The right side copies the Windows entry before the assignment replaces the object, leaving a
    // well-formed entry under a foreign platform.
    m["platforms"] = {{"darwin-aarch64", m["platforms"]["windows-x86_64"]}};
    serve_manifest(m);
    EXPECT_EQ(check_error(), text) << version;
  }
}

// Only the start of each text is compared, since what follows may hold the parser's own details.
TEST_F(UpdaterCheckTest, ABrokenManifestGivesTheReaderText) {
  struct Case {
    std::string body;
    std::string prefix;
  };
  const Case cases[] = {
      {"<html>not json</html>", "error decoding response body: "},
      {R"({"version": 4, "url": "https://a.test/x", "signature": "s"})", "invalid type for `version`"},
      {R"({"version": "0.4.0", "pub_date": "21.12.2026", "url": "https://a.test/x", "signature": "s"})",
       "invalid value for `pub_date`: "},
      {R"({"version": "0.4.0", "signature": "s"})", "the `url` field was not set on the updater response"},
  };
  for (const Case& c : cases) {
    world_->route("/latest.json", {{"status", 200}, {"body", c.body}});
    EXPECT_TRUE(check_error().starts_with(c.prefix)) << check_error();
  }
}

TEST_F(UpdaterCheckTest, AsksEndpointsInOrderAndRemembersTheLastError) {
  serve_manifest(manifest("0.4.0"), "/good.json");
  world_->route("/bad.json", {{"status", 200}, {"body", R"({"version": "x"})"}});
  world_->route("/missing.json", {{"status", 404}});
  world_->route("/not-json.json", {{"status", 200}, {"body", "nope"}});
  // Stands for an endpoint that cannot be reached: the connection to port 1 is expected to fail.
  const std::string refused = "https://127.0.0.1:1/latest.json";

  // A failed connection, an unusable version and an error status each pass the check on to the
  // next endpoint.
  EXPECT_EQ(check(context({refused, url("/good.json")}))->version, "0.4.0");
  EXPECT_EQ(check(context({url("/bad.json"), url("/good.json")}))->version, "0.4.0");
  EXPECT_EQ(check(context({url("/missing.json"), url("/good.json")}))->version, "0.4.0");
  // The 404 comes last but leaves no error of its own, so the version error from the first
  // endpoint is the one thrown.
  EXPECT_TRUE(check_error(context({url("/bad.json"), url("/missing.json")})).starts_with("invalid semantic version"));
  EXPECT_EQ(check(context({url("/good.json"), refused}))->version, "0.4.0");
  // Here the failed connection does set an error, and it replaces the general text that a lone 404
  // would give.
  EXPECT_TRUE(check_error(context({url("/missing.json"), refused})).starts_with("error sending request for url ("));
  // A 2xx body that is not JSON ends the check at once.
  EXPECT_TRUE(check_error(context({url("/not-json.json"), url("/good.json")})).starts_with("error decoding response body"));

  // A 204 is a final answer, not a failure: the good endpoint after it would offer 0.4.0 but is
  // not reached.
  world_->route("/empty.json", {{"status", 204}});
  EXPECT_EQ(check(context({url("/empty.json"), url("/good.json")})), std::nullopt);
  auto asked = world_->https().requests();
  EXPECT_EQ(asked.back()["path"], "/empty.json") << "endpoints after a 204 are not asked";
}

TEST_F(UpdaterCheckTest, AManifestOverTheLimitIsATransferError) {
  const std::string text = manifest("0.4.0").dump();
  // Trailing spaces keep the JSON valid, so files differ in size only. The size must not be below
  // the manifest's own length, or the unsigned subtraction wraps around.
  const auto padded = [&](std::uint64_t size) {
    auto file = world_->folder() / ("manifest-" + std::to_string(size));
    test::write_file(file, text + std::string(size - text.size(), ' '));
    return file.string();
  };
  const std::string at_limit = padded(kManifestLimit.bytes), over = padded(kManifestLimit.bytes + 1);
  world_->route("/at-limit.json", {{"status", 200}, {"body_file", at_limit}});
  world_->route("/over.json", {{"status", 200}, {"body_file", over}});
  // Sent chunked, the body announces no length, so the limit has to be noticed while reading.
  world_->route("/over-chunked.json", {{"status", 200}, {"body_file", over}, {"chunked", true}});
  serve_manifest(manifest("0.4.0"), "/good.json");

  EXPECT_EQ(check(context({url("/at-limit.json")}))->version, "0.4.0");
  for (const char* path : {"/over.json", "/over-chunked.json"}) {
    EXPECT_EQ(check_error(context({url(path)})),
              "error reading response body from url (" + url(path) +
                  "): the release manifest is larger than the limit of 4194304 bytes");
    // Unlike a body that is not JSON, an oversized one does not end the check.
    EXPECT_EQ(check(context({url(path), url("/good.json")}))->version, "0.4.0") << "the next endpoint is asked";
  }
}

// The percent-encoded form of {{arch}} is filled in like the plain ones. An empty result already
// shows that the path matched, because an unknown path answers 404 and check() would throw.
TEST_F(UpdaterCheckTest, SendsAcceptAndUserAgentAndFillsPlaceholders) {
  serve_manifest(manifest("0.3.2"), "/windows/x86_64/0.3.2/msi");
  EXPECT_EQ(check(context({url("/{{target}}/%7B%7Barch%7D%7D/{{current_version}}/{{bundle_type}}")})), std::nullopt);
  const json last = world_->https().requests().back();
  EXPECT_EQ(last["path"], "/windows/x86_64/0.3.2/msi");
  EXPECT_EQ(last["headers"]["Accept"], "application/json");
  EXPECT_EQ(last["headers"]["User-Agent"], "vyr-updater/1.0.0");
}

// Both a redirect to plain http and a certificate from an unknown CA surface as a failure to send
// the request, not as a missing manifest.
TEST_F(UpdaterCheckTest, RefusesRedirectsToHttpAndUntrustedCertificates) {
  world_->route("/latest.json", {{"status", 302},
                                 {"headers", {{"Location", "http://127.0.0.1:" + std::to_string(world_->https().port()) + "/plain.json"}}}});
  EXPECT_TRUE(check_error().starts_with("error sending request for url (")) << check_error();

  // Replaces the redirect under the same path, so from here on the certificate check alone decides
  // the outcome.
  serve_manifest(manifest("0.4.0"));
  test::TempDir other;
  auto stranger = test::TestPki::make(other.path(), "Stranger CA");
  auto c = context();
  c.test_ca_file = stranger.ca_cert.string();
  EXPECT_TRUE(check_error(c).starts_with("error sending request for url (")) << check_error(c);
  c.test_ca_file.reset();  // the system store does not know the test CA either
  EXPECT_TRUE(check_error(c).starts_with("error sending request for url (")) << check_error(c);
  c.settings.dangerous_accept_invalid_certs = true;  // only this setting turns the check off
  EXPECT_EQ(check(c)->version, "0.4.0");
}

// The version comes from the redirect's target, as /latest.json itself has no manifest.
TEST_F(UpdaterCheckTest, FollowsRedirectsThatStayOnHttps) {
  serve_manifest(manifest("0.4.0"), "/moved.json");
  world_->route("/latest.json", {{"status", 301}, {"headers", {{"Location", url("/moved.json")}}}});
  EXPECT_EQ(check()->version, "0.4.0");
}

}  // namespace
}  // namespace vyr::shell::updater
