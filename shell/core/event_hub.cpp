/*
 * Keeps the listeners in one list in registration order and answers an emitted event with the
 * deliveries it calls for. The public methods take the same lock, and the results are copies, so a
 * caller can send them after the lock is released. Sending is left to the caller, with
 * event_message producing the text for one delivery.
 */
#include "shell/core/event_hub.hpp"

#include <algorithm>

namespace vyr::shell {

std::uint64_t EventHub::listen(const std::string& window_label, const std::string& event,
                               const EventTarget& target, std::uint64_t handler,
                               std::string page) {
  std::lock_guard lock(mutex_);
  // The id is taken and the listener stored under one lock, so ids follow list order. They start
  // at 1, which leaves 0, the default in EventDelivery, unused. Registering the same handler twice
  // makes two listeners.
  const std::uint64_t id = next_id_++;
  listeners_.push_back(Listener{window_label, event, target, handler, id, std::move(page)});
  return id;
}

bool EventHub::unlisten(const std::string& window_label, const std::string& event,
                        std::uint64_t listener) {
  std::lock_guard lock(mutex_);
  const auto before = listeners_.size();
  // All three values must match, so knowing another window's listener id is not enough to remove
  // it. Ids are unique, so at most one entry goes.
  std::erase_if(listeners_, [&](const Listener& l) {
    return l.id == listener && l.event == event && l.window_label == window_label;
  });
  return listeners_.size() != before;
}

void EventHub::forget_window(const std::string& window_label) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [&](const Listener& l) { return l.window_label == window_label; });
}

std::vector<EventDelivery> EventHub::to_all(const std::string& event) const {
  std::lock_guard lock(mutex_);
  std::vector<EventDelivery> out;
  for (const auto& l : listeners_) {
    if (l.event == event) out.push_back({l.window_label, l.handler, l.id, l.page});
  }
  return out;
}

// A listener for any target hears everything, and an emit to any target reaches everyone.
// Otherwise App matches only App, and labelled kinds match by label alone: an emit to Window
// "main" reaches a WebviewWindow "main" listener but not an App one.
bool EventHub::reaches(const Listener& listener, const EventTarget& target) {
  const EventTarget& wants = listener.target;
  if (wants.kind == EventTargetKind::Any) return true;
  switch (target.kind) {
    case EventTargetKind::Any: return true;
    case EventTargetKind::App: return wants.kind == EventTargetKind::App;
    case EventTargetKind::AnyLabel:
      return wants.kind != EventTargetKind::App && wants.label == target.label;
    default:
      // Every window here has exactly one web view of the same label, so window, web view and
      // web-view-window targets of one label name the same page.
      return wants.kind != EventTargetKind::App && wants.label == target.label;
  }
}

std::vector<EventDelivery> EventHub::to_target(const std::string& event,
                                               const EventTarget& target) const {
  std::lock_guard lock(mutex_);
  std::vector<EventDelivery> out;
  for (const auto& l : listeners_) {
    if (l.event == event && reaches(l, target)) out.push_back({l.window_label, l.handler, l.id, l.page});
  }
  return out;
}

std::size_t EventHub::listener_count() const {
  std::lock_guard lock(mutex_);
  return listeners_.size();
}

std::string event_message(const EventDelivery& delivery, const std::string& event,
                          const Json& payload) {
  // The outer handler is the page's callback id, while the inner id is the one listen returned.
  // Invalid UTF-8 in the payload is replaced, as a strict dump would throw.
  Json message = {{"kind", "event"},
                  {"handler", delivery.handler},
                  {"page", delivery.page},
                  {"event", {{"event", event}, {"id", delivery.listener}, {"payload", payload}}}};
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vyr::shell
