/*
 * Runs Updater::download() against a local HTTPS server and checks the returned bytes, the
 * progress callbacks and the error texts. The tests build the Update by hand instead of calling
 * check(), so each one pairs a path with a signature of its choice. A package is served, signed
 * with one of the server's key pairs, and then downloaded; failures come from the status, the
 * transfer, the size limit or the signature. The server is shared by the suite and its routes are
 * cleared before each test.
 */
#include "shell/facilities/updater/updater.hpp"

#include "shell/facilities/updater/body_limits.hpp"
#include "shell/facilities/updater/updater_error.hpp"
#include "update_server.hpp"

#include <gtest/gtest.h>

namespace vyr::shell::updater {
namespace {

class UpdaterDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { world_ = new test::UpdateServer(); }
  static void TearDownTestSuite() { delete world_; }
  void SetUp() override { world_->clear_routes(); }

  static Update update_for(const std::string& path, const std::string& signature) {
    Update u;
    u.version = "0.4.0";
    u.current_version = "0.3.2";
    u.app_name = "VYRStudio";
    u.download_url = world_->https().url(path);
    u.signature = signature;
    return u;
  }
  // The endpoint has no route in these tests; download() takes its address from the Update.
  static Updater updater() { return Updater::build(world_->context({world_->https().url("/latest.json")})); }
  static std::string download_error(const Update& u) {
    try {
      // Both callbacks are left empty, which download() has to accept.
      updater().download(u, {}, {});
    } catch (const UpdaterError& e) {
      return e.what();
    }
    return "(no error)";
  }

  static test::UpdateServer* world_;
};

test::UpdateServer* UpdaterDownloadTest::world_ = nullptr;

TEST_F(UpdaterDownloadTest, KeepsTheVerifiedPackageAndReportsChunks) {
  std::string package(300 * 1024, '\0');
  // Multiplying by 7 and keeping the low byte runs through all 256 byte values, zero included, so
  // handling the package as text would show.
  for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 7);
  world_->publish("/p.msi", package);
  const Update u = update_for("/p.msi", world_->sign(package, world_->keys()));

  std::size_t received = 0;
  std::optional<std::uint64_t> total;
  int done = 0;
  auto bytes = updater().download(
      u,
      [&](std::size_t chunk, std::optional<std::uint64_t> announced) {
        // Completion must not be reported while chunks still arrive; the count of 1 below also
        // rules out a second report.
        EXPECT_EQ(done, 0) << "chunks come before completion";
        received += chunk;
        total = announced;
      },
      [&] { ++done; });
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), package);
  EXPECT_EQ(received, package.size());
  // The total given to the callback is the length announced by the server, here 307200.
  EXPECT_EQ(total, package.size());
  EXPECT_EQ(done, 1);
  const auto request = world_->https().requests().back();
  EXPECT_EQ(request["headers"]["Accept"], "application/octet-stream");
  EXPECT_EQ(request["headers"]["User-Agent"], "vyr-updater/1.0.0");
}

// The status is reported ahead of any complaint about the signature, and a code without a known
// reason phrase, such as 599, gets a fixed text instead.
TEST_F(UpdaterDownloadTest, NamesTheStatusOfAFailedRequest) {
  struct Case {
    int status;
    const char* text;
  };
  const Case cases[] = {
      {404, "`Download request failed with status: 404 Not Found`"},
      {500, "`Download request failed with status: 500 Internal Server Error`"},
      {403, "`Download request failed with status: 403 Forbidden`"},
      {599, "`Download request failed with status: 599 <unknown status code>`"},
  };
  for (const Case& c : cases) {
    world_->route("/p.msi", {{"status", c.status}, {"body", "nope"}});
    EXPECT_EQ(download_error(update_for("/p.msi", "c2ln")), c.text);
  }
}

// The first package has one byte more than what was signed with the right key; the second is
// intact but signed with the unrelated key. The two cases give different texts.
TEST_F(UpdaterDownloadTest, RefusesPackagesThatDoNotVerify) {
  const std::string package = "MZ setup program bytes";
  world_->publish("/p.exe", package + "!");
  EXPECT_EQ(download_error(update_for("/p.exe", world_->sign(package, world_->keys()))),
            "The signature verification failed");
  world_->publish("/p.exe", package);
  EXPECT_EQ(download_error(update_for("/p.exe", world_->sign(package, world_->other_keys()))),
            "The signature was created with a different key than the one provided");
}

TEST_F(UpdaterDownloadTest, ReportsAServerThatHangsUpMidBody) {
  const std::string package(64 * 1024, 'x');
  world_->publish("/p.msi", package);
  auto path = world_->folder() / "cut";
  test::write_file(path, package);
  // The signature fits the whole file, so the error can come only from the body being cut short.
  world_->route("/p.msi", {{"status", 200}, {"body_file", path.string()}, {"truncate", true}});
  EXPECT_TRUE(download_error(update_for("/p.msi", world_->sign(package, world_->keys())))
                  .starts_with("error reading response body from url ("));
}

// The real body is 22 bytes and correctly signed; the announced 536870913 bytes alone cause the
// refusal.
TEST_F(UpdaterDownloadTest, RefusesAPackageAnnouncedOverTheLimitBeforeReadingIt) {
  const std::string package = "MZ setup program bytes";
  world_->route("/p.exe", {{"status", 200}, {"body", package}, {"content_length", kPackageLimit.bytes + 1}});
  int chunks = 0, done = 0;
  std::string error;
  try {
    updater().download(
        update_for("/p.exe", world_->sign(package, world_->keys())), [&](std::size_t, auto) { ++chunks; },
        [&] { ++done; });
  } catch (const UpdaterError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "error reading response body from url (" + world_->https().url("/p.exe") +
                       "): the update package is larger than the limit of 536870912 bytes");
  // No chunk was handed on, so the refusal came from the header and not from counting received
  // bytes.
  EXPECT_EQ(chunks, 0);
  EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace vyr::shell::updater
