// Events from native code and from pages, and who receives them.
#include "shell/facilities/event/event_facility.hpp"
#include "tests/shell/core/shell_fixture.hpp"

namespace vyr::shell::testing {
namespace {

class Events : public ShellFixture {
 protected:
  // The facility goes into the builder before the start; the second window is created on the
  // running application.
  void SetUp() override {
    AppBuilder builder;
    builder.core_plugin(make_event_facility());
    start(builder);
    ASSERT_TRUE(handle().create_window(window_named(second)).ok());
  }

  // Takes the same bridge command a page would send and returns the listener id that `unlisten`
  // needs. If the answer is not a number it returns 0, so the test can go on and report its other
  // checks.
  std::uint64_t listen(const std::string& label, const std::string& event, Json target,
                       std::uint64_t handler) {
    PageAnswer got = call(label, "plugin:event|listen", {{"event", event}, {"target", target}, {"handler", handler}});
    EXPECT_TRUE(got.ok) << got.payload;
    return got.payload.is_number() ? got.payload.get<std::uint64_t>() : 0;
  }

  // Handler ids of the events a window's page received, in order.
  std::vector<std::uint64_t> handlers_called(const std::string& label) {
    std::vector<std::uint64_t> out;
    for (const auto& e : events_for(label)) out.push_back(e["handler"].get<std::uint64_t>());
    return out;
  }

  const std::string second = "window-w0000000000000000";
  // The JSON form of a listener's target when a page listens for its own window.
  const Json own_window(const std::string& label) { return {{"kind", "WebviewWindow"}, {"label", label}}; }
};

TEST_F(Events, AWindowEventReachesThatWindowsListenersAndAnyTargetOnly) {
  listen("main", "menu:file-save", own_window("main"), 1);
  listen(second, "menu:file-save", own_window(second), 2);
  listen(second, "menu:file-save", {{"kind", "Any"}}, 3);
  ASSERT_TRUE(handle().emit_to_window(second, "menu:file-save", "").ok());
  // The condition never holds, so this pumps for the full 20 ms. An event wrongly sent to "main"
  // gets that time to show up before the check that nothing came.
  FakeBackend::pump_until(*record, [] { return false; }, std::chrono::milliseconds(20));

  EXPECT_TRUE(handlers_called("main").empty());
  EXPECT_EQ(handlers_called(second), (std::vector<std::uint64_t>{2, 3}));
  // A recorded entry has two levels: the handler id and page token are on the outside, the event's
  // name and payload in the inner "event" object.
  const Json event = events_for(second).front()["event"];
  EXPECT_EQ(event["event"], "menu:file-save");
  EXPECT_EQ(event["payload"], "");
}

TEST_F(Events, AnEventToAllReachesEveryListenerWhateverItsTarget) {
  listen("main", "update:ready", {{"kind", "Any"}}, 5);
  listen(second, "update:ready", own_window(second), 6);
  listen(second, "update:error", {{"kind", "Any"}}, 7);
  // From a worker thread, as the update task sends it.
  std::thread([app = handle()] { (void)app.emit_to_all("update:ready", "1.2.3"); }).join();
  // The join only means that the emit call has returned, so the test pumps until the second window
  // has its event. Handler 7 listens to another event and must not appear in the list.
  FakeBackend::pump_until(*record, [&] { return handlers_called(second).size() == 1; });
  EXPECT_EQ(handlers_called("main"), (std::vector<std::uint64_t>{5}));
  EXPECT_EQ(handlers_called(second), (std::vector<std::uint64_t>{6}));
  EXPECT_EQ(events_for("main").front()["event"]["payload"], "1.2.3");
}

TEST_F(Events, PagesEmitToAllAndToATarget) {
  listen("main", "doc:saved", own_window("main"), 1);
  listen(second, "doc:saved", own_window(second), 2);
  // The target names the second window, so main's listener of the same event stays silent until
  // the plain `emit` below, which has neither target nor payload.
  EXPECT_TRUE(call("main", "plugin:event|emit_to",
                   {{"target", own_window(second)}, {"event", "doc:saved"}, {"payload", {{"n", 1}}}}).ok);
  EXPECT_EQ(handlers_called("main"), std::vector<std::uint64_t>{});
  EXPECT_EQ(handlers_called(second), std::vector<std::uint64_t>{2});
  EXPECT_TRUE(call(second, "plugin:event|emit", {{"event", "doc:saved"}}).ok);
  EXPECT_EQ(handlers_called("main"), std::vector<std::uint64_t>{1});
}

TEST_F(Events, UnlistenRemovesOnlyTheCallersOwnListener) {
  const auto id = listen("main", "menu:fit", own_window("main"), 9);
  // The command answers ok even though it removes nothing for this caller. Only the event that
  // still arrives afterwards shows that main's listener survived.
  EXPECT_TRUE(call(second, "plugin:event|unlisten", {{"event", "menu:fit"}, {"eventId", id}}).ok);
  (void)handle().emit_to_window("main", "menu:fit", "");
  EXPECT_EQ(handlers_called("main").size(), 1u) << "another window cannot remove it";
  EXPECT_TRUE(call("main", "plugin:event|unlisten", {{"event", "menu:fit"}, {"eventId", id}}).ok);
  (void)handle().emit_to_window("main", "menu:fit", "");
  // The record keeps earlier events, so a count that stays at 1 means the second emit reached
  // nobody.
  EXPECT_EQ(handlers_called("main").size(), 1u);
}

TEST_F(Events, ANewDocumentInAWindowForgetsItsListeners) {
  listen("main", "menu:fit", own_window("main"), 9);
  // The runtime learns of a new document from its backend, so the test makes that call itself
  // through the recorded host.
  record->host->page_started("main");
  (void)handle().emit_to_window("main", "menu:fit", "");
  EXPECT_TRUE(handlers_called("main").empty());
}

TEST_F(Events, APageThatHoldsTheMostListenersIsRefusedMoreUntilItsNextLoad) {
  // Fills the hub directly, without a bridge call per listener. Starting at 1 makes 1023
  // listeners, which leaves one place for the page's own listen.
  auto& hub = handle().runtime().events();
  for (std::size_t i = 1; i < EventHub::kMaxListenersPerPage; ++i) {
    ASSERT_TRUE(hub.listen("main", "menu:fit", EventTarget::webview_window("main"), i));
  }
  // The same arguments are accepted, refused and accepted again; what changes between the calls is
  // how many listeners the page holds.
  const Json args = {{"event", "menu:fit"}, {"target", own_window("main")}, {"handler", 2000}};
  EXPECT_TRUE(call("main", "plugin:event|listen", args).ok) << "the last place";
  const PageAnswer over = call("main", "plugin:event|listen", args);
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.payload, "too many event listeners: this page already holds 1024, the most a page may hold");
  record->host->page_started("main");
  EXPECT_TRUE(call("main", "plugin:event|listen", args).ok);
}

TEST_F(Events, AListenWithAnOverlongNameOrLabelIsRefusedWithTheBound) {
  const std::string long_name(EventHub::kMaxEventNameBytes + 1, 'n');
  const std::string long_label(EventHub::kMaxTargetLabelBytes + 1, 'l');
  const PageAnswer name = call("main", "plugin:event|listen", {{"event", long_name}, {"target", own_window("main")}, {"handler", 1}});
  EXPECT_FALSE(name.ok);
  EXPECT_EQ(name.payload, "event name too long: 257 bytes, the most an event name may have is 256");
  // This target is a bare string and not an object. It is measured against the label bound, so the
  // string itself is taken as the label.
  const PageAnswer label = call("main", "plugin:event|listen", {{"event", "menu:fit"}, {"target", long_label}, {"handler", 1}});
  EXPECT_FALSE(label.ok);
  EXPECT_EQ(label.payload, "event target label too long: 257 bytes, the most a label may have is 256");
  // A refused listen must leave nothing behind, whichever of the two bounds it broke.
  EXPECT_EQ(handle().runtime().events().listener_count(), 0u);
}

TEST_F(Events, EachDeliveryNamesThePageLoadWhoseListenerItIs) {
  // Handler ids restart at 1 on every page: only the page token tells the two pages apart.
  for (const char* page : {"first-load", "second-load"}) {
    // Written out by hand so that the test can choose the page token.
    Json message = {{"key", key()}, {"page", page}, {"id", next_id}, {"cmd", "plugin:event|listen"},
                    {"payload", {{"event", "menu:fit"}, {"target", own_window("main")}, {"handler", 1}}}};
    post_text("main", message.dump());
    // `next_id` moves on only after the wait, so the id awaited is the one the message carried.
    ASSERT_TRUE(await_answer(next_id++));
    // Only the first load is followed by a new document. Its listener is dropped, and the one
    // added under "second-load" stays.
    if (std::string(page) == "first-load") record->host->page_started("main");
  }
  (void)handle().emit_to_window("main", "menu:fit", "");
  const auto events = events_for("main");
  // Had the first listener been kept, there would be two events, both with handler 1.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front()["handler"], 1);
  EXPECT_EQ(events.front()["page"], "second-load");
}

TEST_F(Events, RefusesBadNamesAndTargets) {
  const std::string bad_name = "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
  // The space in "a b" is outside the permitted characters, while the `:` and `-` of names such as
  // "menu:file-save" are within them.
  EXPECT_EQ(call("main", "plugin:event|listen", {{"event", "a b"}, {"target", {{"kind", "Any"}}}, {"handler", 1}}).payload,
            bad_name);
  EXPECT_EQ(call("main", "plugin:event|listen", {{"event", "ok"}, {"target", {{"kind", "Nope"}}}, {"handler", 1}}).payload,
            "invalid event target: unknown kind `Nope`");
  // Handler ids are unsigned, so -1 is refused. Only the refusal is checked here, not its text.
  EXPECT_FALSE(call("main", "plugin:event|listen", {{"event", "ok"}, {"target", {{"kind", "Any"}}}, {"handler", -1}}).ok);
  // Native emits are checked as well: an empty name is an error, though it contains no forbidden
  // character.
  EXPECT_FALSE(handle().emit_to_all("", nullptr).ok());
}

}  // namespace
}  // namespace vyr::shell::testing
