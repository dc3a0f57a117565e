// The bridge's order on every call: invoke key, origin, grants, then facility or dispatcher.
#include <future>

#include "shell/facilities/app/app_facility.hpp"
#include "shell/facilities/event/event_facility.hpp"
#include "shell/facilities/window/window_facility.hpp"
#include "tests/shell/core/shell_fixture.hpp"

namespace vyr::shell::testing {
namespace {

// Drives a whole shell through its bridge, posting the messages a page would post and reading back
// what the fake backend records as delivered. The app under test has the event, window and app
// facilities and a handler with a few commands of its own. A call with a wrong or absent key is
// met with silence, while one with the right key that fails at a later check gets an error answer
// under its id. The tests therefore wait for an answer by id, or let the loop run for a while to
// show that none came.
AppBuilder core_facilities_builder() {
  AppBuilder builder;
  builder.core_plugin(make_event_facility()).core_plugin(make_window_facility()).core_plugin(make_app_facility());
  return builder;
}

class BridgeRouting : public ShellFixture {
 protected:
  // The handler has to be on the builder before `start`, which comes last. Returning true claims
  // the command; returning false leads to the "not found" answer.
  void SetUp() override {
    AppBuilder builder = core_facilities_builder();
    builder.invoke_handler([this](AppHandle& app, const Invocation& call) {
      if (call.command() == "own_sync") {
        call.resolve(Json{{"window", call.window_label()}, {"args", call.args()}});
        return true;
      }
      if (call.command() == "own_async") {
        // The task holds its own copy of `call`, so it can answer after the handler has returned.
        // A promise takes one value, so a test may send `own_async` just once.
        app.spawn_task([call, this] { worker_answered.set_value(call.resolve("from the worker")); });
        return true;
      }
      if (call.command() == "own_bytes") {
        // The header is asked for as "PATH" though the test sends "path", which shows that the
        // lookup ignores case.
        call.resolve(Json{{"bytes", call.bytes()}, {"path", call.header("PATH").value_or("-")}});
        return true;
      }
      if (call.command() == "own_throws") throw std::runtime_error("boom");
      return false;
    });
    start(builder);
  }

  // What resolve told the worker. It returns after the answer was handed on, so the page may see
  // the answer before the worker hears back: wait for the worker rather than read a flag.
  std::promise<bool> worker_answered;
};

// `expected` is the payload of a successful call or, when `ok` is false, the error text.
struct RoutingCase {
  const char* window;
  const char* command;
  Json payload;
  bool ok;
  Json expected;
};

// Grants are checked before existence: an ungranted command of an unknown facility is "not
// allowed", whereas a granted one that no facility offers is "not found". Labels and command names
// are case-sensitive, so "Main" matches no grant and "OWN_SYNC" no command. The handler's own
// commands need no grant and are answered for a label that the capabilities do not name.
TEST_F(BridgeRouting, AnswersOrRefusesEachCallByGrantAndFacility) {
  const std::string second = "window-w0000000000000000";
  // The label falls under the granted pattern "window-*", and the window must exist before its
  // title can be set.
  ASSERT_TRUE(handle().create_window(window_named(second)).ok());
  const std::vector<RoutingCase> cases{
      {"main", "plugin:app|version", {}, true, "0.3.2"},
      {"main", "plugin:window|maximize", {}, false, "Command plugin:window|maximize not allowed by ACL"},
      {"Main", "plugin:window|set_title", {{"value", "x"}}, false,
       "Command plugin:window|set_title not allowed by ACL"},
      {"window-w0000000000000000", "plugin:window|set_title", {{"value", "Second"}}, true, nullptr},
      {"main", "plugin:nosuch|thing", {}, false, "Command plugin:nosuch|thing not allowed by ACL"},
      // Granted, but no facility offers it.
      {"main", "plugin:window|available_monitors", {}, false, "Command available_monitors not found"},
      {"main", "plugin:dialog|open", {}, false, "Command open not found"},
      {"main", "own_sync", {{"a", 1}}, true, {{"window", "main"}, {"args", {{"a", 1}}}}},
      {"some-other-label", "own_sync", {}, true, {{"window", "some-other-label"}, {"args", Json::object()}}},
      {"main", "OWN_SYNC", {}, false, "Command OWN_SYNC not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.command);
    // A row with `{}` as payload holds null, which is replaced by an empty object because the
    // bridge takes nothing else as arguments.
    PageAnswer got = call(c.window, c.command, c.payload.is_null() ? Json::object() : c.payload);
    EXPECT_EQ(got.ok, c.ok);
    EXPECT_EQ(got.payload, c.expected);
  }
  // The answer to `set_title` is null, so the title itself is read to show that the call reached
  // the second window.
  EXPECT_EQ(record->windows[second]->title().value(), "Second");
}

TEST_F(BridgeRouting, DropsCallsWithoutThisRunsKeyUnanswered) {
  const std::vector<Json> messages{
      {{"key", "not-the-key"}, {"id", 500}, {"cmd", "own_sync"}},
      {{"id", 501}, {"cmd", "own_sync"}},
      {{"key", ""}, {"id", 502}, {"cmd", "plugin:app|version"}},
      // A malformed call is answered only when its key is right.
      {{"key", "not-the-key"}, {"id", 503}, {"cmd", 7}},
      {{"key", "not-the-key"}, {"id", 504}, {"cmd", "own_sync"}, {"payload", Json::array()}},
  };
  for (const auto& message : messages) post_text("main", message.dump());
  // Nor when the text cannot be read whole.
  post_text("main", R"({"key":"not-the-key","id":505,"cmd":"own_sync","payload":{"s":"\ud800"}})");
  post_text("main", R"({"key":"not-the-key","id":506,"cmd":"own_sync","payload":)" + std::string(300, '[') +
                        std::string(300, ']') + "}");
  // The condition is never true, so the loop runs for the full 100 ms, giving a wrong answer time
  // to turn up.
  FakeBackend::pump_until(*record, [] { return false; }, std::chrono::milliseconds(100));
  std::lock_guard lock(record->mutex);
  EXPECT_TRUE(record->deliveries.empty());
}

TEST_F(BridgeRouting, RefusesEveryCallFromAPageOfAnotherOrigin) {
  for (const char* url : {"https://example.com/", "vyr://localhost.evil/index.html", "file:///index.html"}) {
    SCOPED_TRACE(url);
    // `own_sync` needs no grant, so its refusal can come from the origin check alone.
    auto own = await_answer(send("main", "own_sync", {}, url));
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->ok);
    EXPECT_EQ(own->payload, "Command own_sync not allowed by ACL");
    auto facility = await_answer(send("main", "plugin:app|version", {}, url));
    ASSERT_TRUE(facility);
    EXPECT_EQ(facility->payload, "Command plugin:app|version not allowed by ACL");
  }
}

TEST_F(BridgeRouting, RejectsOrDropsMalformedMessagesWithoutCrashing) {
  const std::vector<std::string> unanswerable{
      "", "not json", "[1,2,3]", "42", "{\"key\":1,\"id\":1}", std::string(300, '[') + std::string(300, ']'),
      "{\"key\":\"" + key() + "\",\"id\":-4,\"cmd\":\"own_sync\"}",
      "{\"key\":\"" + key() + "\",\"id\":\"9\",\"cmd\":\"own_sync\"}",
  };
  // These get no answer to wait for; that the later calls in this test are answered shows the
  // bridge got past them.
  for (const auto& text : unanswerable) post_text("main", text);
  struct Bad {
    Json message;
    std::string error;
  };
  const std::vector<Bad> answered{
      {{{"key", key()}, {"id", 900}, {"cmd", 7}}, "invalid bridge message: `cmd` must be a string"},
      {{{"key", key()}, {"id", 901}, {"cmd", "own_sync"}, {"headers", {{"path", 3}}}},
       "invalid bridge message: header `path` must be a string"},
      {{{"key", key()}, {"id", 902}, {"cmd", "own_sync"}, {"raw", "@@not base64@@"}},
       "invalid bridge message: `raw` is not valid base64"},
      {{{"key", key()}, {"id", 903}, {"cmd", "own_sync"}, {"payload", Json::array()}},
       "invalid bridge message: `payload` must be an object of arguments"},
      {{{"key", key()}, {"id", 904}, {"cmd", "own_sync"}, {"payload", 5}},
       "invalid bridge message: `payload` must be an object of arguments"},
  };
  for (const auto& bad : answered) {
    post_text("main", bad.message.dump());
    auto got = await_answer(bad.message["id"].get<std::uint64_t>());
    ASSERT_TRUE(got) << bad.error;
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->payload, bad.error);
  }
  // Texts the reader cannot take whole are still answered once their key and id are read.
  const std::string head = R"({"key":")" + key() + R"(","id":)";
  std::string oversized = head + R"(910,"cmd":"own_sync","payload":{"s":")";
  // The filler alone is as long as the limit, so the text around it pushes the message over.
  oversized.append(kMaxBridgeMessageBytes, 'a');
  oversized += "\"}}";
  struct Unreadable {
    std::uint64_t id;
    std::string text;
    std::string error;
  };
  const std::vector<Unreadable> unreadable{
      {911, head + R"(911,"cmd":"own_sync","payload":{"s":"\ud800"}})",
       "invalid bridge message: a text holds the lone surrogate \\ud800, which is not valid Unicode"},
      {912, head + R"(912,"cmd":"own_sync","payload":)" + std::string(300, '[') + std::string(300, ']') + "}",
       "invalid bridge message: the arguments are nested deeper than 256 levels"},
      {910, oversized, "invalid bridge message: the message takes " + std::to_string(oversized.size()) +
                           " bytes, more than the 67108864 bytes the bridge carries"},
  };
  for (const auto& bad : unreadable) {
    post_text("main", bad.text);
    auto got = await_answer(bad.id);
    ASSERT_TRUE(got) << bad.error;
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->payload, bad.error);
  }
  EXPECT_EQ(call("main", "own_sync").ok, true) << "the bridge still works";
}

TEST_F(BridgeRouting, CarriesRawBytesAndHeaders) {
  Json message = {{"key", key()}, {"id", 77}, {"cmd", "own_bytes"}, {"raw", "AQL6"},
                  {"headers", {{"path", "/home/u/a.vyr"}}}};
  post_text("main", message.dump());
  auto got = await_answer(77);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->payload, (Json{{"bytes", {1, 2, 250}}, {"path", "/home/u/a.vyr"}}));
}

TEST_F(BridgeRouting, AnswersAsynchronousCommandsFromTheWorkerOnTheMainLoop) {
  // The future is taken before the call is sent, so the test holds it before the worker can set
  // the value.
  auto resolved = worker_answered.get_future();
  auto got = await_answer(send("main", "own_async"));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->payload, "from the worker");
  {
    std::lock_guard lock(record->mutex);
    // Each delivery is checked, not just the awaited one, and the lock is released before the wait
    // below.
    for (const auto& delivery : record->deliveries) {
      EXPECT_EQ(delivery.thread, record->main_thread) << "handed to the page off the main loop: " << delivery.message;
    }
  }
  ASSERT_EQ(resolved.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the worker never returned";
  EXPECT_TRUE(resolved.get()) << "the worker's answer was taken for a second one";
}

// The statement runs in a child process, so the exit with code 101 does not end the test run; the
// pattern is matched against what the child wrote to stderr. An exception turned into an error
// answer would fail here.
TEST_F(BridgeRouting, ACommandThatThrowsOnTheMainThreadIsFatal) {
  EXPECT_EXIT(send("main", "own_throws"), ::testing::ExitedWithCode(101), "a command failed.*boom");
}

}  // namespace
}  // namespace vyr::shell::testing
