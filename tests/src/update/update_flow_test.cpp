/*
 * Takes the update tasks through a check, a download and an install against a local test server,
 * with a recording backend in place of a toolkit. Each test sets what the server answers, runs a
 * task on the worker pool and waits for it to end. It then compares three results: the answer to
 * the call, the events delivered to the two windows, and the version held in `PendingUpdate`. A
 * check fills that state and an install empties it, so the install tests run a check first. The
 * server is shared by the whole suite, while the application and the record are new for each test.
 */
#include "src/lib/update/pending_update.hpp"
#include "src/lib/update/update_flow.hpp"

#include "recording_backend.hpp"
#include "shell/core/app_builder.hpp"
#include "shell/core/runtime.hpp"
#include "shell/facilities/updater/installer_parameters.hpp"
#include "shell/facilities/updater/updater_plugin.hpp"
#include "update_server.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>

namespace vyr::app {
namespace {

using nlohmann::json;
using shell::updater::UpdaterPlugin;
using shell::updater::UpdaterPluginOptions;

// Comparison covers all three fields, so comparing whole lists also fixes which window got the
// event first.
struct Event {
  std::string window;
  std::string name;
  json payload;
  bool operator==(const Event&) const = default;
};

// One application per test: the updater facility pointed at the test server, PendingUpdate
// registered, and two windows' pages listening for the update events.
class UpdateFlowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { world_ = new test::UpdateServer(); }
  static void TearDownTestSuite() { delete world_; }

  void SetUp() override {
    // The server outlives the single test; without this, a manifest published by an earlier test
    // would still be served.
    world_->clear_routes();
    app_ = build({{"endpoints", {world_->https().url("/public/releases/latest.json")}},
                  {"pubkey", world_->keys().pubkey_base64()}});
    ASSERT_TRUE(app_);
    app_->register_state<PendingUpdate>();
    for (const char* window : {"main", "window-w0000000000000000"}) {
      for (const char* event : {kUpdateReadyEvent, kUpdateErrorEvent}) {
        // Listening for any target in both windows means that one emitted event is recorded twice,
        // for `main` first. `to_both` builds exactly that pair.
        ASSERT_TRUE(app_->runtime().events().listen(window, event, shell::EventTarget::any(), 1));
      }
    }
  }

  std::optional<shell::AppHandle> build(const json& updater_section, std::string* error = nullptr) {
    shell::ShellContext context;
    context.config.product_name = "VYRStudio";
    context.config.version = "0.3.2";
    context.config.identifier = "studio.vyr.vyr-studio";
    context.config.plugins = {{"updater", updater_section}};
    UpdaterPluginOptions options;
    options.test_ca_file = world_->pki().ca_cert.string();
    shell::AppBuilder builder;
    builder.plugin(std::make_unique<UpdaterPlugin>(options)).worker_threads(2);
    auto built = builder.build(std::move(context), std::make_unique<test::RecordingBackend>(backend_));
    if (!built) {
      if (error) *error = built.error();
      return std::nullopt;
    }
    // Only a copy of the handle leaves this function and the built `App` ends here, so from then
    // on the handle in the fixture keeps the application going.
    return built.value().handle();
  }

  std::vector<Event> events() const {
    std::lock_guard lock(backend_->mutex);
    std::vector<Event> out;
    for (const auto& [window, text] : backend_->delivered) {
      json message = json::parse(text);
      out.push_back({window, message["event"]["event"], message["event"]["payload"]});
    }
    return out;
  }
  std::vector<Event> to_both(const std::string& name, const json& payload) const {
    return {{"main", name, payload}, {"window-w0000000000000000", name, payload}};
  }

  // Runs a bridge command as the program's dispatcher does: on the worker pool, answered
  // through the call. Gives the answer, or nothing when the call stayed unanswered.
  std::optional<shell::InvokeAnswer> invoke(void (*command)(shell::AppHandle, const shell::Invocation&)) {
    // Both promises are shared because the closures that use them are stored as copyable
    // functions, and a promise can only be moved.
    auto answer = std::make_shared<std::promise<shell::InvokeAnswer>>();
    auto done = std::make_shared<std::promise<void>>();
    shell::Invocation call("cmd", "main", "main", json::object(), {},
                           [answer](shell::InvokeAnswer a) { answer->set_value(std::move(a)); });
    shell::AppHandle app = *app_;
    // The task hands its handle on: when the test goes on, the fixture's is the last, and the
    // application ends on this thread rather than on a worker that may outlive the test.
    app.spawn_task([app, call, command, done]() mutable {
      command(std::move(app), call);
      // Set after the command has returned, so when the wait ends the question whether the call
      // was answered is settled.
      done->set_value();
    });
    done->get_future().wait();
    // Has to come before the `get` below: this function still holds the promise, so waiting on one
    // that was never filled would not end.
    if (!call.answered()) return std::nullopt;
    return answer->get_future().get();
  }
  std::optional<shell::InvokeAnswer> check() { return invoke(&check_for_updates_task); }
  std::optional<shell::InvokeAnswer> install() { return invoke(&install_update_task); }

  // The start-up check has no call to answer. Its outcome shows only in the events and in the
  // pending version.
  void startup() {
    auto done = std::make_shared<std::promise<void>>();
    shell::AppHandle app = *app_;
    app.spawn_task([app, done]() mutable {
      startup_update_check(std::move(app));
      done->set_value();
    });
    done->get_future().wait();
  }

  void serve_manifest(const json& manifest) {
    world_->route("/public/releases/latest.json", {{"status", 200}, {"body", manifest.dump()}});
  }
  // Publishes a package signed by `signer` and a manifest for it; gives the package URL.
  void publish_release(const std::string& version, const std::string& package,
                       const test::MinisignKeys* signer = nullptr, const std::string& path = "/p/package.msi") {
    // The signature is made over exactly the bytes that are published. Without a `signer` the
    // server's own key is used, the one whose public half the application was configured with.
    std::string url = world_->publish(path, package);
    serve_manifest(test::UpdateServer::manifest(version, url, world_->sign(package, signer ? *signer : world_->keys())));
  }
  std::optional<std::string> pending_version() { return app_->get_state<PendingUpdate>()->pending_version(); }

  static test::UpdateServer* world_;
  // Each application built in a test reports to this same record, so messages and quits from a
  // second one land beside those of the first.
  std::shared_ptr<test::RecordingBackend::Shared> backend_ = std::make_shared<test::RecordingBackend::Shared>();
  std::optional<shell::AppHandle> app_;
};

test::UpdateServer* UpdateFlowTest::world_ = nullptr;

const std::string kMsiPackage = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "windows installer package";

TEST_F(UpdateFlowTest, NoContentEndsTheStartupCheckSilentlyAndAnswersNull) {
  world_->route("/public/releases/latest.json", {{"status", 204}});
  startup();
  EXPECT_TRUE(events().empty());
  auto answer = check();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok);
  EXPECT_EQ(answer->payload, nullptr);
  EXPECT_EQ(pending_version(), std::nullopt);
}

TEST_F(UpdateFlowTest, AMissingManifestIsAnErrorEventAtStartupAndARejectionOnRequest) {
  for (int status : {404, 500}) {
    // The record is cleared before each of the two runs, so the events of the start-up check
    // cannot be mistaken for events of the requested one. The same failure is an event in the
    // first case and only a rejection in the second.
    backend_->delivered.clear();
    world_->route("/public/releases/latest.json", {{"status", status}});
    startup();
    EXPECT_EQ(events(), to_both(kUpdateErrorEvent, "Could not fetch a valid release JSON from the remote"));
    backend_->delivered.clear();
    auto answer = check();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->payload, "Could not fetch a valid release JSON from the remote");
    EXPECT_TRUE(events().empty()) << "check_for_updates never sends update:error";
  }
}

TEST_F(UpdateFlowTest, TheCurrentVersionIsNoUpdateButAManifestWithoutThisPlatformFails) {
  // The leading `v` does not count: `v0.3.2` equals the configured `0.3.2`, so there is nothing to
  // download and the signature in this manifest is not put to use.
  serve_manifest(test::UpdateServer::manifest("v0.3.2", "https://updates.vyr.test/p.msi", "c2ln"));
  auto answer = check();
  ASSERT_TRUE(answer && answer->ok);
  EXPECT_EQ(answer->payload, nullptr);

  // The version is again the current one, yet the check fails, so a matching platform entry is
  // demanded even when there is nothing to update.
  serve_manifest({{"version", "v0.3.2"}, {"platforms", {{"linux-x86_64", {{"url", "https://u.test/p"}, {"signature", "s"}}}}}});
  answer = check();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->payload,
            "None of the fallback platforms `[\"windows-x86_64-msi\", \"windows-x86_64\"]` were found in the response "
            "`platforms` object");
  EXPECT_TRUE(events().empty());
}

TEST_F(UpdateFlowTest, ANewerReleaseIsDownloadedKeptAndAnnouncedToEveryWindow) {
  publish_release("v0.4.0", kMsiPackage);
  startup();
  // The manifest says `v0.4.0`, but the event, the pending version and the answer all carry it
  // without the `v`.
  EXPECT_EQ(events(), to_both(kUpdateReadyEvent, "0.4.0"));
  EXPECT_EQ(pending_version(), "0.4.0");

  backend_->delivered.clear();
  auto answer = check();
  ASSERT_TRUE(answer && answer->ok);
  EXPECT_EQ(answer->payload, "0.4.0");
  EXPECT_EQ(events(), to_both(kUpdateReadyEvent, "0.4.0"));
}

TEST_F(UpdateFlowTest, TwoChecksInARowLeaveTheLaterPairPending) {
  publish_release("0.4.0", kMsiPackage);
  ASSERT_EQ(check()->payload, "0.4.0");
  publish_release("0.5.0", kMsiPackage + "!", nullptr, "/p/package-2.msi");
  ASSERT_EQ(check()->payload, "0.5.0");
  // Four events in all: 0.4.0 to both windows, then 0.5.0 to both. The second check announces its
  // release anew and replaces the pending one.
  auto ready = to_both(kUpdateReadyEvent, "0.4.0");
  auto later = to_both(kUpdateReadyEvent, "0.5.0");
  ready.insert(ready.end(), later.begin(), later.end());
  EXPECT_EQ(events(), ready);
  EXPECT_EQ(pending_version(), "0.5.0");
}

// Sets TMPDIR for the scope of a test, so that anything the flow writes lands where the test looks.
class TempFolderScope {
 public:
  explicit TempFolderScope(const std::filesystem::path& folder) {
    // An unset variable leaves `saved_` empty, so that the destructor removes `TMPDIR` again
    // instead of leaving it set to an empty text. The environment belongs to the whole process, so
    // two scopes must be nested and not overlap.
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TempFolderScope() {
    if (saved_) {
      setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(UpdateFlowTest, AFailedDownloadLeavesTheEarlierUpdatePendingAndNothingOnDisk) {
  test::TempDir user_temp;
  // Declared after the folder and so destroyed before it: `TMPDIR` is put back before the folder
  // it names goes away.
  TempFolderScope scope(user_temp.path());
  publish_release("0.4.0", kMsiPackage);
  ASSERT_EQ(check()->payload, "0.4.0");
  struct Case {
    const char* what;
    std::function<void()> serve;
    std::string text;
  };
  // Each case fails at a different point: the download itself, the comparison of keys, and the
  // check of the content. All must leave the 0.4.0 from the first check pending and announce
  // nothing.
  const Case cases[] = {
      {"missing package",
       [&] {
         serve_manifest(test::UpdateServer::manifest("0.6.0", world_->https().url("/p/gone.msi"), "c2ln"));
       },
       "`Download request failed with status: 404 Not Found`"},
      {"other key", [&] { publish_release("0.6.0", kMsiPackage, &world_->other_keys()); },
       "The signature was created with a different key than the one provided"},
      {"altered package",
       [&] {
         // The right key signs the plain package while the server hands out the one with extra
         // bytes. The keys therefore agree, and the error differs from that of the case before.
         std::string url = world_->publish("/p/altered.msi", kMsiPackage + "tampered");
         serve_manifest(test::UpdateServer::manifest("0.6.0", url, world_->sign(kMsiPackage, world_->keys())));
       },
       "The signature verification failed"},
  };
  for (const Case& c : cases) {
    c.serve();
    backend_->delivered.clear();
    auto answer = check();
    ASSERT_TRUE(answer) << c.what;
    EXPECT_FALSE(answer->ok) << c.what;
    EXPECT_EQ(answer->payload, c.text) << c.what;
    EXPECT_TRUE(events().empty()) << c.what;
    EXPECT_EQ(pending_version(), "0.4.0") << c.what;
  }
  // This covers the successful download of 0.4.0 as well as the three failures.
  EXPECT_TRUE(std::filesystem::is_empty(user_temp.path())) << "packages stay in memory until installed";
}

TEST_F(UpdateFlowTest, InstallingWithNothingPendingIsRefused) {
  auto answer = install();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->payload, kNothingPendingText);
}

TEST_F(UpdateFlowTest, AnUnknownPackageKindFailsTheInstallAndEmptiesThePendingUpdate) {
  // Published under the default path, which ends in `.msi`, and signed correctly, so the check
  // accepts it. The install still refuses it, so the kind is told by the content and not by the
  // name in the URL.
  publish_release("0.4.0", "#!/bin/sh\nrm -rf ~\n");
  ASSERT_EQ(check()->payload, "0.4.0");
  auto answer = install();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->payload, "invalid updater binary format");
  EXPECT_EQ(pending_version(), std::nullopt);
  // The failed attempt has already taken the update out of the state, so a second try finds
  // nothing and needs a new check first.
  EXPECT_EQ(install()->payload, kNothingPendingText);
  EXPECT_EQ(backend_->quits, 0);
}

TEST_F(UpdateFlowTest, AWindowsInstallerPackageIsHandedToMsiexecAndTheProgramEnds) {
  test::TempDir sandbox;
  const auto bin = sandbox.path() / "bin";
  const auto tmp = sandbox.path() / "tmp";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(tmp);
  const auto record = sandbox.path() / "launch.txt";
  test::write_file(bin / "msiexec.exe", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + ".part'\nmv '" +
                                            record.string() + ".part' '" + record.string() + "'\n");
  std::filesystem::permissions(bin / "msiexec.exe", std::filesystem::perms::owner_all);
  const std::string old_path = std::getenv("PATH");
  TempFolderScope scope(tmp);
  // The stub's folder comes first, so a lookup by name finds it ahead of any other `msiexec.exe`
  // on the path.
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  unsetenv("SYSTEMROOT");

  publish_release("0.4.0", kMsiPackage);
  ASSERT_EQ(check()->payload, "0.4.0");
  auto answer = install();

  // Put back before the checks below, because a failing `ASSERT_EQ` leaves the test at once.
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(answer, std::nullopt) << "a successful install is never answered";
  EXPECT_EQ(backend_->quits, 1) << "the shell was asked to end";
  EXPECT_EQ(pending_version(), std::nullopt);

  // The installer lies in a folder of its own inside the temporary one. Its file name is made of
  // the product name and the version: `VYRStudio` and `0.4.0`.
  std::vector<std::filesystem::path> made(std::filesystem::directory_iterator(tmp), {});
  ASSERT_EQ(made.size(), 1u);
  const auto installer = made[0] / "VYRStudio-0.4.0-installer.msi";
  EXPECT_EQ(test::read_file(installer), kMsiPackage);

  // The launched program runs on its own, so its record may appear late. The loop waits up to 500
  // times 20 ms, about 10 seconds; after that the comparison below fails.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The test binary runs without arguments of its own unless gtest got some.
  std::string args;
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  std::string arg;
  bool first = true;
  // Linux lists the arguments of the process here, each ended by a zero byte. The first is the
  // program itself and is left out; the others are escaped and joined by spaces, which is what the
  // installer should pass on at relaunch.
  while (std::getline(cmdline, arg, '\0')) {
    if (first) {
      first = false;
      continue;
    }
    if (!args.empty()) args += ' ';
    args += shell::updater::escape_launch_app_arg(arg);
  }
  EXPECT_EQ(test::read_file(record), "/i " + installer.string() +
                                         " /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"" + args + "\"");
}

TEST_F(UpdateFlowTest, AnEndpointThatIsNotHttpsIsRefusedWhenTheFacilityIsAdded) {
  std::string error;
  // The refusal comes while the application is being built, so there is no handle and no check is
  // needed to see the error.
  EXPECT_FALSE(build({{"endpoints", {"http://updates.vyr.test/latest.json"}}, {"pubkey", "x"}}, &error));
  EXPECT_EQ(error, "The configured updater endpoint must use a secure protocol like `https`.");
}

TEST_F(UpdateFlowTest, AnUpdaterWithoutEndpointsReportsIt) {
  // Replaces the application from `SetUp`, so `PendingUpdate` has to be registered again. Unlike
  // an insecure endpoint, a missing list does not stop the build and is reported only by the
  // check.
  app_ = build({{"pubkey", "x"}});
  ASSERT_TRUE(app_);
  app_->register_state<PendingUpdate>();
  auto answer = check();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->payload, "Updater does not have any endpoints set.");
}

TEST_F(UpdateFlowTest, WithoutThePendingStateTheTaskEndsWithoutEventOrAnswer) {
  app_ = build({{"endpoints", {world_->https().url("/public/releases/latest.json")}},
                {"pubkey", world_->keys().pubkey_base64()}});
  ASSERT_TRUE(app_);
  ASSERT_TRUE(app_->runtime().events().listen("main", kUpdateReadyEvent, shell::EventTarget::any(), 1));
  // A valid newer release is on offer, so the silence below comes from the missing state and not
  // from a lack of updates.
  publish_release("0.4.0", kMsiPackage);
  backend_->delivered.clear();
  ::testing::internal::CaptureStderr();
  startup();
  // `invoke` gives nothing when the task ended without answering, which is the expected result for
  // both commands here.
  EXPECT_EQ(check(), std::nullopt);
  EXPECT_EQ(install(), std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the tasks end without a log line";
  EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace vyr::app
