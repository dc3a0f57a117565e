// An update host that accepts and never answers holds the update checks for as long as it
// stalls (a check has no time limit); reading, writing and opening windows go on meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "commands/handle_invoke.hpp"
#include "shell/core/app_builder.hpp"
#include "shell/core/runtime.hpp"
#include "shell/facilities/fs/fs_plugin.hpp"
#include "shell/facilities/updater/updater_plugin.hpp"
#include "support/test_app.hpp"
#include "tests/shell/core/fake_backend.hpp"
#include "update_server.hpp"

namespace vyr::app {
namespace {

using shell::Json;
using testing::AnswerSlot;

// Runs the program's command handler with the fs and updater facilities on a fake window backend,
// against a local HTTPS server whose update manifest route stalls. Tests collect the unanswered
// checks in stalled_, and the teardown needs that list to wait for them.
class StalledUpdateHost : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<test::UpdateServer>();
    server_->route("/latest.json", {{"stall", true}});
    folder_ = server_->folder() / "documents";
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "diagram.bpmn") << "<definitions/>";

    shell::ShellContext context;
    context.config.product_name = "VYRStudio";
    context.config.version = "0.3.2";
    context.config.identifier = "studio.vyr.vyr-studio";
    // The updater reads its endpoint and public key from this configuration, so it has to be
    // filled in before the builder takes the context.
    context.config.plugins = {{"updater",
                               {{"endpoints", {server_->https().url("/latest.json")}},
                                {"pubkey", server_->keys().pubkey_base64()}}}};
    shell::WindowOptions main;
    main.label = "main";
    context.config.windows.push_back(main);

    shell::updater::UpdaterPluginOptions updater;
    // The server's certificate is signed by a test authority, which the client has to be told
    // about for the HTTPS connection to succeed.
    updater.test_ca_file = server_->pki().ca_cert.string();
    shell::AppBuilder builder;  // one worker per core, as the program has
    builder.plugin(shell::make_fs_plugin())
        .plugin(std::make_unique<shell::updater::UpdaterPlugin>(updater))
        .setup([](shell::AppHandle& app) { return setup_app_with(app, testing::quiet_setup_services()); })
        .invoke_handler(handle_invoke);
    // The record is shared with the backend, which the application owns. Through it the test can
    // still reach the host and pump the loop.
    record_ = std::make_shared<shell::testing::FakeBackend::Record>();
    auto built = builder.build(std::move(context), std::make_unique<shell::testing::FakeBackend>(record_));
    // A fatal assertion, since the next line takes the value out of the result.
    ASSERT_TRUE(built.ok()) << built.error();
    app_.emplace(std::move(built.value()));
    record_->host->loop_ready();
    record_->host->file_drop("main", {folder_});  // grants the folder, as a drop does
  }

  // The server ends first: the stalled checks fail and let go of the application.
  void TearDown() override {
    server_.reset();
    // Waits for each stalled check to be answered with its failure before the application is
    // destroyed.
    pump_until([&] {
      return std::all_of(stalled_.begin(), stalled_.end(), [](const AnswerSlot& slot) { return slot.ready(); });
    });
    app_.reset();
  }

  shell::AppHandle& app() { return app_->handle(); }

  // Returns at once with a slot that is filled when the command answers. The check here only says
  // that the name was recognised, so callers must pump until the slot is ready.
  AnswerSlot own(const std::string& command, Json args = Json::object()) {
    AnswerSlot slot;
    EXPECT_TRUE(handle_invoke(app(), shell::Invocation(command, "main", "main", std::move(args), {}, slot.responder())));
    return slot;
  }
  AnswerSlot fs(const std::string& command, Json args) {
    AnswerSlot slot;
    // The invocation carries the full name with its plugin prefix, while handle_command is given
    // the bare command.
    const shell::Invocation call("plugin:fs|" + command, "main", "main", std::move(args), {}, slot.responder());
    EXPECT_TRUE(app().find_plugin("fs")->handle_command(app(), command, call));
    return slot;
  }
  // Answers arrive through the main loop, so waiting means pumping it. The result is false when
  // the limit passes first.
  bool pump_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    return shell::testing::FakeBackend::pump_until(*record_, done, limit);
  }

  std::unique_ptr<test::UpdateServer> server_;
  std::filesystem::path folder_;
  std::shared_ptr<shell::testing::FakeBackend::Record> record_;
  std::optional<shell::App> app_;
  std::vector<AnswerSlot> stalled_;
};

TEST_F(StalledUpdateHost, MoreStalledChecksThanCoresLeaveReadWriteAndNewWindowsAnswering) {
  // hardware_concurrency may return 0 when the count is unknown, so at least 2 is assumed.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  // Two more than the workers: with 8 cores, 10 checks are started. If a check held its worker
  // while waiting, none would be left for other work.
  const unsigned checks = cores + 2;
  for (unsigned i = 0; i < checks; ++i) stalled_.push_back(own("check_for_updates"));
  // Waits until at least as many requests as cores have reached the server, so the stall is in
  // force before the other commands are sent.
  ASSERT_TRUE(pump_until([&] { return server_->https().requests().size() >= cores; }));

  AnswerSlot read = fs("read_text_file", {{"path", (folder_ / "diagram.bpmn").string()}});
  AnswerSlot write = fs("write_text_file", {{"path", (folder_ / "saved.bpmn").string()}, {"data", "<saved/>"}});
  AnswerSlot window = own("open_new_window", {{"x", 40}, {"y", 30}});
  // Not fatal, so that on a timeout the message shows which of the three answers is missing.
  EXPECT_TRUE(pump_until([&] { return read.ready() && write.ready() && window.ready(); }))
      << "read " << read.ready() << ", write " << write.ready() << ", window " << window.ready();

  ASSERT_TRUE(read.ready());
  EXPECT_TRUE(read.get()->ok && read.get()->raw) << read.get()->payload;
  EXPECT_EQ(read.get()->payload, "PGRlZmluaXRpb25zLz4=") << "the file's bytes, base64 on the wire";
  ASSERT_TRUE(write.ready());
  EXPECT_TRUE(write.get()->ok) << write.get()->payload;
  ASSERT_TRUE(window.ready());
  EXPECT_TRUE(window.get()->ok) << window.get()->payload;
  // Every check has to reach the server, including the two beyond the number of cores. Checks
  // queued behind blocked workers would keep the count below the total.
  EXPECT_TRUE(pump_until([&] { return server_->https().requests().size() == checks; }))
      << "every check asks the host at once";
  // Confirms that the checks were still pending throughout, so the answers above did not simply
  // arrive after the stall had ended.
  for (const auto& check : stalled_) EXPECT_FALSE(check.ready()) << "the host never answered";
}

}  // namespace
}  // namespace vyr::app
