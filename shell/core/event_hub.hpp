#pragma once
// Who listens for what: the listeners that pages registered through "plugin:event|listen",
// and which of them an emitted event reaches. Thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/core/events.hpp"
#include "shell/core/result.hpp"

namespace vyr::shell {

struct EventDelivery {
  std::string window_label;  // whose page runs the handler
  std::uint64_t handler = 0;  // the page's callback id
  std::uint64_t listener = 0;  // the id "listen" answered
  std::string page;           // the page load that registered the listener
};

class EventHub {
 public:
  // Listeners one window's page may hold at a time. The editor page registers about a dozen;
  // the bound keeps a page that listens in a loop from growing the shell without end.
  static constexpr std::size_t kMaxListenersPerPage = 1024;
  // Every listener keeps its event name and target label for its whole life: the bounds (in
  // bytes) keep a page from parking megabytes in each one. Our own names and labels are under
  // 32 bytes.
  static constexpr std::size_t kMaxEventNameBytes = 256;
  static constexpr std::size_t kMaxTargetLabelBytes = 256;

  // Returns the listener id (unique within the run). `page` is the token of the page load
  // whose handler it is; every delivery carries it. Refused once the window's page holds
  // kMaxListenersPerPage listeners, and for a name or target label over its bound.
  Result<std::uint64_t> listen(const std::string& window_label, const std::string& event,
                               const EventTarget& target, std::uint64_t handler, std::string page = {});
  // Only the window that registered a listener can remove it. False when there was none.
  bool unlisten(const std::string& window_label, const std::string& event, std::uint64_t listener);
  // Drops every listener of a window (its page was replaced or the window closed).
  void forget_window(const std::string& window_label);

  // Every listener of the event, whatever its target; in the order they were registered.
  std::vector<EventDelivery> to_all(const std::string& event) const;
  // Listeners registered for `target`, and the ones that listen to any target.
  std::vector<EventDelivery> to_target(const std::string& event, const EventTarget& target) const;

  std::size_t listener_count() const;

 private:
  struct Listener {
    std::string window_label;
    std::string event;
    EventTarget target;
    std::uint64_t handler;
    std::string page;
  };
  using Ids = std::set<std::uint64_t>;
  // One event's listeners by the target they asked for, so that an emit looks only at the
  // ones it reaches. Every window here has exactly one web view of the same label, so window,
  // web view and web-view-window targets of one label name the same page: one set per label.
  struct ByTarget {
    Ids any;
    Ids app;
    std::map<std::string, Ids, std::less<>> labelled;
  };
  static Ids& ids_for(ByTarget& by_target, const EventTarget& target);
  void erase(std::map<std::uint64_t, Listener>::iterator listener);
  std::vector<EventDelivery> deliveries(std::vector<std::uint64_t> ids) const;

  mutable std::mutex mutex_;
  std::map<std::uint64_t, Listener> listeners_;
  std::unordered_map<std::string, ByTarget> by_event_;
  std::unordered_map<std::string, Ids> by_window_;
  std::uint64_t next_id_ = 1;
};

// The JSON text the page script's receiver gets for an event; the page load it was meant for
// is named in it, and any other page of the window drops it.
std::string event_message(const EventDelivery& delivery, const std::string& event,
                          const Json& payload);

}  // namespace vyr::shell
