/*
 * Keeps one record per listener and two indexes of ids over the records, by event and target and
 * by window, so that an emit or a closing window touches only the listeners concerned. Listening
 * adds an id to all three maps and erasing takes it out of all three, under one mutex; the lookups
 * rely on that agreement. An emit gathers ids from the event's sets, sorts them and returns
 * copies, which stay usable after the lock is released.
 */
#include "shell/core/event_hub.hpp"

#include <algorithm>

namespace vyr::shell {

namespace {

void append(std::vector<std::uint64_t>& out, const std::set<std::uint64_t>& ids) {
  out.insert(out.end(), ids.begin(), ids.end());
}

}  // namespace

// Every kind but Any and App shares the set of its label. A label seen for the first time gets an
// empty set here, which `listen` fills at once.
EventHub::Ids& EventHub::ids_for(ByTarget& by_target, const EventTarget& target) {
  switch (target.kind) {
    case EventTargetKind::Any: return by_target.any;
    case EventTargetKind::App: return by_target.app;
    default: return by_target.labelled[target.label];
  }
}

Result<std::uint64_t> EventHub::listen(const std::string& window_label, const std::string& event,
                                       const EventTarget& target, std::uint64_t handler,
                                       std::string page) {
  if (event.size() > kMaxEventNameBytes) {
    return make_error("event name too long: " + std::to_string(event.size()) +
                      " bytes, the most an event name may have is " + std::to_string(kMaxEventNameBytes));
  }
  if (target.label.size() > kMaxTargetLabelBytes) {
    return make_error("event target label too long: " + std::to_string(target.label.size()) +
                      " bytes, the most a label may have is " + std::to_string(kMaxTargetLabelBytes));
  }
  std::lock_guard lock(mutex_);
  // May create the window's entry, but a new one is empty and passes the limit below, so a refusal
  // leaves no empty set behind.
  Ids& own = by_window_[window_label];
  if (own.size() >= kMaxListenersPerPage) {
    return make_error("too many event listeners: this page already holds " + std::to_string(own.size()) +
                      ", the most a page may hold");
  }
  const std::uint64_t id = next_id_++;
  listeners_.emplace(id, Listener{window_label, event, target, handler, std::move(page)});
  ids_for(by_event_[event], target).insert(id);
  own.insert(id);
  return id;
}

// The caller holds mutex_, which is not recursive, and passes a valid iterator. The record goes
// last, since `l` refers into it until then.
void EventHub::erase(std::map<std::uint64_t, Listener>::iterator listener) {
  const auto id = listener->first;
  const Listener& l = listener->second;
  auto by_target = by_event_.find(l.event);
  ByTarget& targets = by_target->second;
  Ids& ids = ids_for(targets, l.target);
  ids.erase(id);
  // Only labelled sets are map entries that can be dropped; any and app are members, told apart by
  // address. Emptied labels would otherwise pile up.
  if (ids.empty() && &ids != &targets.any && &ids != &targets.app) targets.labelled.erase(l.target.label);
  if (targets.any.empty() && targets.app.empty() && targets.labelled.empty()) by_event_.erase(by_target);
  auto own = by_window_.find(l.window_label);
  own->second.erase(id);
  if (own->second.empty()) by_window_.erase(own);
  listeners_.erase(listener);
}

bool EventHub::unlisten(const std::string& window_label, const std::string& event,
                        std::uint64_t listener) {
  std::lock_guard lock(mutex_);
  auto found = listeners_.find(listener);
  // An id alone is not enough: with another event or window the listener stays.
  if (found == listeners_.end() || found->second.event != event ||
      found->second.window_label != window_label) {
    return false;
  }
  erase(found);
  return true;
}

void EventHub::forget_window(const std::string& window_label) {
  std::lock_guard lock(mutex_);
  auto own = by_window_.find(window_label);
  if (own == by_window_.end()) return;
  // A copy, because `erase` shrinks the window's set and drops it with the last id, which would
  // break a loop over the original.
  const Ids ids = own->second;
  for (const auto id : ids) erase(listeners_.find(id));
}

// Needs mutex_ held and ids that are still registered. With any {2, 5} and a label's {1, 3}, the
// joined 2, 5, 1, 3 becomes 1, 2, 3, 5.
std::vector<EventDelivery> EventHub::deliveries(std::vector<std::uint64_t> ids) const {
  std::sort(ids.begin(), ids.end());  // ids grow with each listen: registration order
  std::vector<EventDelivery> out;
  out.reserve(ids.size());
  for (const auto id : ids) {
    const Listener& l = listeners_.at(id);
    out.push_back({l.window_label, l.handler, id, l.page});
  }
  return out;
}

std::vector<EventDelivery> EventHub::to_all(const std::string& event) const {
  return to_target(event, EventTarget::any());
}

std::vector<EventDelivery> EventHub::to_target(const std::string& event,
                                               const EventTarget& target) const {
  std::lock_guard lock(mutex_);
  auto found = by_event_.find(event);
  if (found == by_event_.end()) return {};
  const ByTarget& by_target = found->second;
  std::vector<std::uint64_t> ids;
  append(ids, by_target.any);
  if (target.kind == EventTargetKind::Any) {
    append(ids, by_target.app);
    for (const auto& [label, labelled] : by_target.labelled) append(ids, labelled);
  } else if (target.kind == EventTargetKind::App) {
    // Each id sits in exactly one set, so joining sets never delivers twice.
    append(ids, by_target.app);
  } else if (auto labelled = by_target.labelled.find(target.label); labelled != by_target.labelled.end()) {
    append(ids, labelled->second);
  }
  return deliveries(std::move(ids));
}

std::size_t EventHub::listener_count() const {
  std::lock_guard lock(mutex_);
  return listeners_.size();
}

std::string event_message(const EventDelivery& delivery, const std::string& event,
                          const Json& payload) {
  Json message = {{"kind", "event"},
                  {"handler", delivery.handler},
                  {"page", delivery.page},
                  {"event", {{"event", event}, {"id", delivery.listener}, {"payload", payload}}}};
  // Invalid UTF-8 becomes U+FFFD; the default handler would throw.
  return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vyr::shell
