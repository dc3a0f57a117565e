/*
 * Turns the facts of one bridge call into a verdict. Both `decide_call` overloads compare the
 * invoke keys, take a `Lookup` from the authority and pass it to `decide`, which no longer needs
 * the authority. The lookup is returned by value, so with the mutex overload the verdict is worked
 * out after the lock is released.
 */
#include "context/acl/call_decision.hpp"

namespace vyr::context {
namespace {

constexpr std::string_view facility_prefix = "plugin:";

struct Lookup {
  std::optional<std::vector<CommandGrant>> grants;
  bool app_commands_checked = false;
};

Lookup look_up(const AccessAuthority& authority, const CallFacts& facts) {
  return {authority.find_grants(facts.command, facts.window_label, facts.webview_label, facts.origin),
          authority.app_commands_checked()};
}

CallDecision decide(const CallFacts& facts, Lookup lookup) {
  CallDecision decision;
  const auto facility = split_facility_command(facts.command);
  // A `plugin:` name without grants is refused whatever `app_commands_checked` says, except the
  // channel fetch; a bare name without grants is refused for that only when the flag is set. A
  // bare name from a remote page is refused even with grants.
  const bool refused =
      ((facility || lookup.app_commands_checked) && facts.command != channel_fetch_command &&
       !lookup.grants) ||
      (!facility && facts.origin.kind == Origin::Kind::remote);
  if (refused) {
    decision.kind = CallDecision::Kind::refuse;
    decision.refusal = not_allowed_by_acl(facts.command);
    return decision;
  }
  // Grants can be absent here, for the channel fetch or an unchecked bare name, and the list then
  // stays empty.
  if (lookup.grants) decision.grants = std::move(*lookup.grants);
  if (facility) {
    decision.kind = CallDecision::Kind::route_to_facility;
    decision.facility = std::string(facility->facility);
    decision.command_part = std::string(facility->command);
  } else {
    decision.kind = CallDecision::Kind::route_to_program;
  }
  return decision;
}

}  // namespace

std::optional<FacilityCommand> split_facility_command(std::string_view name) noexcept {
  if (name.substr(0, facility_prefix.size()) != facility_prefix) return std::nullopt;
  std::string_view rest = name.substr(facility_prefix.size());
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return FacilityCommand{rest, {}};
  std::string_view command = rest.substr(bar + 1);
  // `plugin:fs|read|x` gives `fs` and `read`; without a second bar the inner `find` returns `npos`
  // and `substr` keeps the whole remainder.
  return FacilityCommand{rest.substr(0, bar), command.substr(0, command.find('|'))};
}

CallDecision decide_call(const AccessAuthority& authority, std::mutex& authority_mutex,
                         const CallFacts& facts) {
  // The key check costs nothing and must come before anything else touches the call.
  if (facts.received_invoke_key != facts.expected_invoke_key) return CallDecision{};
  Lookup lookup;
  {
    std::lock_guard lock(authority_mutex);
    lookup = look_up(authority, facts);
  }
  return decide(facts, std::move(lookup));
}

CallDecision decide_call(const AccessAuthority& authority, const CallFacts& facts) {
  if (facts.received_invoke_key != facts.expected_invoke_key) return CallDecision{};
  return decide(facts, look_up(authority, facts));
}

std::string not_allowed_by_acl(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

}  // namespace vyr::context
