/*
 * Checks the arguments of the page's event commands and passes them on: listen and unlisten go to
 * the runtime's event registry, emit and emit_to to the app handle. Arguments are read one after
 * another, and the first bad one rejects the call with its own message before anything is
 * registered or sent. The facility keeps no state between calls. The registry is given the window
 * label from the invocation, not from the page's arguments.
 */
#include "shell/facilities/event/event_facility.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/command_args.hpp"
#include "shell/core/runtime.hpp"

namespace vyr::shell {

namespace {

const char* kBadEventName =
    "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

// Fails either with required_string's own error or with the fixed text above, so callers can pass
// the error on unchanged.
Result<std::string> event_name(const Invocation& call) {
  auto name = required_string(call, "event");
  if (!name) return name;
  if (!is_valid_event_name(name.value())) return make_error(kBadEventName);
  return name;
}

Result<std::uint64_t> unsigned_arg(const Invocation& call, const std::string& key) {
  auto value = required_value(call, key);
  if (!value) return make_error(value.error());
  // The JSON parser stores non-negative whole numbers as unsigned, so 7 passes while -1, 7.5 and
  // "7" are refused.
  if (!value.value().is_number_unsigned()) {
    return make_error("invalid args `" + key + "` for command `" + command_display_name(call) +
                      "`: invalid type: " + describe_json_value(value.value()) + ", expected u32");
  }
  return value.value().get<std::uint64_t>();
}

// The payload is optional: a missing key, or arguments that are not an object, send null, just as
// an explicit null does.
Json payload_of(const Invocation& call) {
  const Json& args = call.args();
  if (!args.is_object()) return nullptr;
  auto found = args.find("payload");
  return found == args.end() ? Json(nullptr) : *found;
}

class EventFacility final : public Plugin {
 public:
  std::string name() const override { return "event"; }

  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override {
    if (command == "listen") listen(app, call);
    else if (command == "unlisten") unlisten(app, call);
    else if (command == "emit") emit(app, call, false);
    else if (command == "emit_to") emit(app, call, true);
    else return false;
    return true;
  }

 private:
  static void listen(AppHandle& app, const Invocation& call) {
    auto event = event_name(call);
    if (!event) return void(call.reject(event.error()));
    auto target_value = required_value(call, "target");
    if (!target_value) return void(call.reject(target_value.error()));
    auto target = parse_event_target(target_value.value());
    if (!target) return void(call.reject(target.error()));
    auto handler = unsigned_arg(call, "handler");
    if (!handler) return void(call.reject(handler.error()));
    auto id = app.runtime().events().listen(call.window_label(), event.value(), target.value(),
                                            handler.value(), call.page_instance());
    if (!id) return void(call.reject(id.error()));
    // The page needs this id again: unlisten expects it as "eventId", together with the event
    // name.
    call.resolve(id.value());
  }

  static void unlisten(AppHandle& app, const Invocation& call) {
    auto event = event_name(call);
    if (!event) return void(call.reject(event.error()));
    auto id = unsigned_arg(call, "eventId");
    if (!id) return void(call.reject(id.error()));
    // No outcome is examined here, so the call resolves with null whatever the registry did with
    // the id.
    app.runtime().events().unlisten(call.window_label(), event.value(), id.value());
    call.resolve(nullptr);
  }

  static void emit(AppHandle& app, const Invocation& call, bool targeted) {
    // Stays empty for a plain emit, and that emptiness selects emit_to_all below. A bad target
    // returns early instead, so a targeted event never turns into a broadcast.
    std::optional<EventTarget> target;
    if (targeted) {
      auto target_value = required_value(call, "target");
      if (!target_value) return void(call.reject(target_value.error()));
      auto parsed = parse_event_target(target_value.value());
      if (!parsed) return void(call.reject(parsed.error()));
      target = parsed.value();
    }
    // Read after the target, so an emit_to call with both arguments wrong is rejected for its
    // target; listen checks the event name first.
    auto event = event_name(call);
    if (!event) return void(call.reject(event.error()));
    auto sent = target ? app.emit_to(*target, event.value(), payload_of(call))
                       : app.emit_to_all(event.value(), payload_of(call));
    if (!sent) return void(call.reject(sent.error()));
    call.resolve(nullptr);
  }
};

}  // namespace

std::unique_ptr<Plugin> make_event_facility() { return std::make_unique<EventFacility>(); }

}  // namespace vyr::shell
