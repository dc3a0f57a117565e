#pragma once
// Who listens for what: the listeners that pages registered through "plugin:event|listen",
// and which of them an emitted event reaches. Thread-safe.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "shell/core/events.hpp"

namespace vyr::shell {

struct EventDelivery {
  std::string window_label;  // whose page runs the handler
  std::uint64_t handler = 0;  // the page's callback id
  std::uint64_t listener = 0;  // the id "listen" answered
  std::string page;           // the page load that registered the listener
};

class EventHub {
 public:
  // Returns the listener id (unique within the run). `page` is the token of the page load
  // whose handler it is; every delivery carries it.
  std::uint64_t listen(const std::string& window_label, const std::string& event,
                       const EventTarget& target, std::uint64_t handler, std::string page = {});
  // Only the window that registered a listener can remove it. False when there was none.
  bool unlisten(const std::string& window_label, const std::string& event, std::uint64_t listener);
  // Drops every listener of a window (its page was replaced or the window closed).
  void forget_window(const std::string& window_label);

  // Every listener of the event, whatever its target.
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
    std::uint64_t id;
    std::string page;
  };
  static bool reaches(const Listener& listener, const EventTarget& target);

  mutable std::mutex mutex_;
  std::vector<Listener> listeners_;
  std::uint64_t next_id_ = 1;
};

// The JSON text the page script's receiver gets for an event; the page load it was meant for
// is named in it, and any other page of the window drops it.
std::string event_message(const EventDelivery& delivery, const std::string& event,
                          const Json& payload);

}  // namespace vyr::shell
