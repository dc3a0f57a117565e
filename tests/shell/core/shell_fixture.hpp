/*
 * Gives tests a running application and lets them play the page. start() builds the application,
 * keeps it and runs the ready step, and it must come before any other helper that talks to the
 * runtime. A call is sent as JSON text with the runtime's key and a fresh id, posted work is
 * pumped, and the answer with that id is then searched for in the recorded deliveries. Events are
 * read from the same deliveries, sorted out by kind and window.
 */
#pragma once
// An application built from the program's real context (grants, configuration) on the fake
// backend, with helpers that talk to it the way the page script does.
#include <gtest/gtest.h>

#include "context/app_context.hpp"
#include "shell/core/app_builder.hpp"
#include "shell/core/bridge_message.hpp"
#include "shell/core/runtime.hpp"
#include "tests/shell/core/fake_backend.hpp"

namespace vyr::shell::testing {

// When ok is false the payload holds the error, usually as text.
struct PageAnswer {
  bool ok = false;
  Json payload;
};

class ShellFixture : public ::testing::Test {
 protected:
  // Builds with `builder` (the program's context) and runs the ready step.
  void start(AppBuilder& builder) {
    // A new record for each start, so a fixture started again does not see old deliveries.
    record = std::make_shared<FakeBackend::Record>();
    auto built = builder.build(context::build_app_context(context::FrontendAssets{}),
                               std::make_unique<FakeBackend>(record));
    // A failed assertion leaves start() but not its caller, which would go on with running empty.
    ASSERT_TRUE(built.ok()) << built.error();
    running.emplace(std::move(built.value()));
    // Called directly instead of through run(), so the loop never takes over and the test decides
    // when posted work runs.
    record->host->loop_ready();
  }

  static WindowOptions window_named(std::string label) {
    WindowOptions options;
    options.label = std::move(label);
    return options;
  }

  AppHandle handle() { return running->handle(); }
  const std::string& key() { return running->handle().runtime().invoke_key(); }

  void post_text(const std::string& label, const std::string& text,
                 const std::string& url = "vyr://localhost/index.html") {
    record->host->page_message(PageMessage{label, label, url, text, {}});
  }

  // Sends a call like the page script and returns its id.
  std::uint64_t send(const std::string& label, const std::string& cmd, Json payload = Json::object(),
                     const std::string& url = "vyr://localhost/index.html") {
    // The id is counted across all windows, so an answer can be found by its id alone.
    const std::uint64_t id = next_id++;
    Json message = {{"key", key()}, {"id", id}, {"cmd", cmd}, {"payload", std::move(payload)}};
    post_text(label, message.dump(), url);
    return id;
  }

  std::optional<PageAnswer> answer(std::uint64_t id) {
    // Worker threads may deliver while the test searches, so the list is read under the lock.
    std::lock_guard lock(record->mutex);
    for (const auto& delivery : record->deliveries) {
      Json message = Json::parse(delivery.message);
      if (message["kind"] == "answer" && message["id"] == id) {
        return PageAnswer{message["ok"].get<bool>(), message["payload"]};
      }
    }
    return std::nullopt;
  }

  // Waits (pumping posted work) for the answer of call `id`.
  std::optional<PageAnswer> await_answer(std::uint64_t id,
                                         std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    // The pump stops early once the answer is there. After the limit the search runs once more and
    // gives nullopt if there is none.
    FakeBackend::pump_until(*record, [&] { return answer(id).has_value(); }, limit);
    return answer(id);
  }

  PageAnswer call(const std::string& label, const std::string& cmd, Json payload = Json::object()) {
    auto got = await_answer(send(label, cmd, std::move(payload)));
    EXPECT_TRUE(got.has_value()) << cmd << " got no answer";
    return got.value_or(PageAnswer{false, "no answer"});
  }

  std::vector<Json> events_for(const std::string& label) {
    std::lock_guard lock(record->mutex);
    std::vector<Json> out;
    for (const auto& delivery : record->deliveries) {
      Json message = Json::parse(delivery.message);
      if (message["kind"] == "event" && delivery.window_label == label) out.push_back(message);
    }
    return out;
  }

  // Declared before running, so the application is destroyed first, while the record is still
  // held.
  std::shared_ptr<FakeBackend::Record> record;
  // Empty until start() has succeeded. A test may reset it to end the application early.
  std::optional<App> running;
  std::uint64_t next_id = 1;

};

}  // namespace vyr::shell::testing
