// Which listeners an event reaches, and how many a page may hold.
#include <gtest/gtest.h>

#include "shell/core/event_hub.hpp"

namespace vyr::shell {
namespace {

EventTarget labelled(EventTargetKind kind, std::string label) { return {kind, std::move(label)}; }

// Keeps the order of the deliveries, so the vector comparisons below also check the order the hub
// reports: here, the order in which the listeners were added.
std::vector<std::uint64_t> handlers(const std::vector<EventDelivery>& deliveries) {
  std::vector<std::uint64_t> out;
  for (const auto& delivery : deliveries) out.push_back(delivery.handler);
  return out;
}

// Two kinds of id meet here. The fixture picks the handler ids 1 to 7, while the hub hands out
// listener ids, and `unlisten` wants the latter, so `ids` maps one to the other.
class EventHubTest : public ::testing::Test {
 protected:
  // Handler ids name the listeners; "second" is another window.
  void SetUp() override {
    add("main", "e", EventTarget::any(), 1);
    add("main", "e", {EventTargetKind::App, {}}, 2);
    add("main", "e", EventTarget::webview_window("main"), 3);
    add("second", "e", labelled(EventTargetKind::Window, "second"), 4);
    add("second", "e", labelled(EventTargetKind::AnyLabel, "main"), 5);
    add("main", "other", EventTarget::any(), 6);
    add("second", "e", labelled(EventTargetKind::Webview, "second"), 7);
  }
  void add(const std::string& window, const std::string& event, const EventTarget& target,
           std::uint64_t handler) {
    auto id = hub.listen(window, event, target, handler, "page-" + window);
    // In a helper, a failed ASSERT leaves only `add`; SetUp goes on with the next listener, and
    // `ids` has no entry for this one.
    ASSERT_TRUE(id) << id.error();
    ids[handler] = id.value();
  }
  EventHub hub;
  std::map<std::uint64_t, std::uint64_t> ids;  // handler -> listener id
};

TEST_F(EventHubTest, AnEmitReachesExactlyTheListenersOfItsEventAndTarget) {
  struct Case {
    const char* name;
    std::vector<EventDelivery> got;
    std::vector<std::uint64_t> expected;
  };
  // The target a listener asked for decides, not the window it lives in. An emit to main's web
  // view reaches 1 (any), 3 (that very target) and 5 (any kind with the label "main"), although 5
  // was added by "second". Listener 2 wants the app and 4 and 7 carry the other label, so they
  // stay out.
  const std::vector<Case> cases{
      {"to all", hub.to_all("e"), {1, 2, 3, 4, 5, 7}},
      {"to any target", hub.to_target("e", EventTarget::any()), {1, 2, 3, 4, 5, 7}},
      {"to the app", hub.to_target("e", {EventTargetKind::App, {}}), {1, 2}},
      {"to main's web view", hub.to_target("e", EventTarget::webview_window("main")), {1, 3, 5}},
      {"to any of label second", hub.to_target("e", labelled(EventTargetKind::AnyLabel, "second")), {1, 4, 7}},
      {"to a label nobody asked for", hub.to_target("e", labelled(EventTargetKind::Window, "third")), {1}},
      {"another event", hub.to_target("other", {EventTargetKind::App, {}}), {6}},
      {"an event nobody listens to", hub.to_all("none"), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(handlers(c.got), c.expected) << c.name;

  // The last of {1, 3, 5} is handler 5, the one whose window and target label differ. That shows
  // `window_label` and `page` name the listening side, "second", and not the label emitted to.
  const auto delivery = hub.to_target("e", EventTarget::webview_window("main")).back();
  EXPECT_EQ(delivery.window_label, "second");
  EXPECT_EQ(delivery.listener, ids[5]);
  EXPECT_EQ(delivery.page, "page-second");
}

TEST_F(EventHubTest, RemovedListenersAreReachedNoMore) {
  // Window, event and listener id must all match. The two refused attempts must also leave the
  // listener in place, or the third could not succeed.
  EXPECT_FALSE(hub.unlisten("second", "e", ids[3])) << "another window's listener";
  EXPECT_FALSE(hub.unlisten("main", "other", ids[3])) << "under another event";
  EXPECT_TRUE(hub.unlisten("main", "e", ids[3]));
  EXPECT_FALSE(hub.unlisten("main", "e", ids[3])) << "already removed";
  EXPECT_EQ(handlers(hub.to_target("e", EventTarget::webview_window("main"))), (std::vector<std::uint64_t>{1, 5}));

  // Forgetting goes by the listening window: 4, 5 and 7 leave, even though 5 is aimed at the label
  // "main". Forgetting "main" then also takes handler 6 under "other", which brings the count to
  // 0.
  hub.forget_window("second");
  EXPECT_EQ(handlers(hub.to_all("e")), (std::vector<std::uint64_t>{1, 2}));
  hub.forget_window("main");
  EXPECT_EQ(hub.listener_count(), 0u);
  EXPECT_TRUE(hub.to_all("e").empty());
}

TEST(EventHub, APageHoldsAtMostTheBoundOfListenersUntilItsNextLoad) {
  EventHub hub;
  // Spreads the listeners over e0, e1 and e2, 341 each for 1023, so the bound is shown to count a
  // page's listeners across events. Stops with false at the first refusal.
  const auto fill = [&hub](const std::string& window, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!hub.listen(window, "e" + std::to_string(i % 3), EventTarget::any(), i)) return false;
    }
    return true;
  };
  const std::string refusal =
      "too many event listeners: this page already holds 1024, the most a page may hold";
  // Stops one short of the bound, so that the next listen takes the last place and the one after
  // it is refused.
  ASSERT_TRUE(fill("main", EventHub::kMaxListenersPerPage - 1));
  auto last = hub.listen("main", "e", EventTarget::any(), 1);
  ASSERT_TRUE(last) << "up to the bound";
  auto over = hub.listen("main", "e", EventTarget::any(), 1);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), refusal);
  EXPECT_TRUE(hub.listen("second", "e", EventTarget::any(), 1)) << "each page has its own bound";

  // Exactly one place comes free: the next listen gets it and the following one is refused again.
  ASSERT_TRUE(hub.unlisten("main", "e", last.value()));
  EXPECT_TRUE(hub.listen("main", "e", EventTarget::any(), 1)) << "a removed listener frees its place";
  EXPECT_FALSE(hub.listen("main", "e", EventTarget::any(), 1));

  hub.forget_window("main");  // the next page load
  EXPECT_TRUE(fill("main", EventHub::kMaxListenersPerPage));
  EXPECT_EQ(hub.listen("main", "e", EventTarget::any(), 1).error(), refusal);
}

TEST(EventHub, AnEventNameOrTargetLabelOverItsBoundIsRefusedAndNothingIsKept) {
  // Both bounds are met from each side: 256 bytes are accepted and 257 refused.
  const std::string name_at_bound(EventHub::kMaxEventNameBytes, 'n');
  const std::string label_at_bound(EventHub::kMaxTargetLabelBytes, 'l');
  struct Case {
    std::string event;
    EventTarget target;
    std::string refusal;  // empty: accepted
  };
  const std::vector<Case> cases{
      {name_at_bound, EventTarget::any(), ""},
      {"e", EventTarget::webview_window(label_at_bound), ""},
      {name_at_bound + "n", EventTarget::any(),
       "event name too long: 257 bytes, the most an event name may have is 256"},
      {std::string(1 << 20, 'n'), EventTarget::any(),
       "event name too long: 1048576 bytes, the most an event name may have is 256"},
      {"e", EventTarget::webview_window(label_at_bound + "l"),
       "event target label too long: 257 bytes, the most a label may have is 256"},
      {"e", EventTarget{EventTargetKind::AnyLabel, std::string(1 << 20, 'l')},
       "event target label too long: 1048576 bytes, the most a label may have is 256"},
  };
  EventHub hub;
  std::size_t accepted = 0;
  // One hub serves all cases, so the count runs on: 1 and 2 after the accepted cases, then still 2
  // after each refusal.
  for (const Case& c : cases) {
    auto id = hub.listen("main", c.event, c.target, 1);
    if (c.refusal.empty()) {
      EXPECT_TRUE(id) << c.event.size() << " / " << c.target.label.size();
      accepted += id ? 1 : 0;
    } else {
      ASSERT_FALSE(id) << c.refusal;
      EXPECT_EQ(id.error(), c.refusal);
    }
    EXPECT_EQ(hub.listener_count(), accepted);
  }
  EXPECT_TRUE(hub.to_all(name_at_bound + "n").empty());
}

}  // namespace
}  // namespace vyr::shell
