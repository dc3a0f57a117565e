#pragma once
// The whole per-call decision of the bridge as one function of plain inputs; the shell
// supplies the facts and acts on the verdict.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "context/acl/access_authority.hpp"

namespace vyr::context {

// The shell's channel-data fetch command, never refused for want of a grant.
inline constexpr std::string_view channel_fetch_command = "plugin:__channel__|fetch";

struct CallFacts {
  std::string_view expected_invoke_key;  // this run's key
  std::string_view received_invoke_key;  // the key the message carried
  Origin origin;                         // local for the program's own pages
  std::string_view window_label;
  std::string_view webview_label;
  std::string_view command;              // the name exactly as the page wrote it
};

struct CallDecision {
  enum class Kind {
    drop,                // wrong invoke key: no answer at all
    refuse,              // answer with `refusal` as a rejected call
    route_to_facility,   // hand `command_part` (and `grants`) to facility `facility`
    route_to_program,    // hand the whole name to the program's `handle_invoke`
  };
  Kind kind = Kind::drop;
  std::string refusal;
  std::string facility;
  std::string command_part;
  std::vector<CommandGrant> grants;
};

// "plugin:<facility>|<command>[|...]" split as the bridge reads it.
struct FacilityCommand {
  std::string_view facility;  // after "plugin:" up to the first "|"
  std::string_view command;   // after that "|" up to the next "|" or the end; may be empty
};
std::optional<FacilityCommand> split_facility_command(std::string_view name) noexcept;

// `authority_mutex` is the shell's lock around the authority; it is held only while the grants
// are looked up.
CallDecision decide_call(const AccessAuthority& authority, std::mutex& authority_mutex,
                         const CallFacts& facts);
// Same, for callers that already serialise access to the authority.
CallDecision decide_call(const AccessAuthority& authority, const CallFacts& facts);

std::string not_allowed_by_acl(std::string_view name);  // "Command " + name + " not allowed by ACL"
std::string command_not_found(std::string_view name);   // "Command " + name + " not found"

}  // namespace vyr::context
