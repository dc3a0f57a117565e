/*
 * Finds the command by exact name in a fixed table and runs it, leaving the answer to the command
 * itself.
 */
#include "handle_invoke.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "new_window_commands.hpp"
#include "update_commands.hpp"
#include "window_file_commands.hpp"

namespace vyr::app {

namespace {
using Command = void (*)(shell::AppHandle&, const shell::Invocation&);

// Keep the count equal to the rows: a spare slot would pair an empty name with a null function.
constexpr std::array<std::pair<std::string_view, Command>, 7> kCommands{{
    {"get_pending_file", get_pending_file},
    {"set_window_file", set_window_file},
    {"get_startup_args", get_startup_args},
    {"open_new_window", open_new_window},
    {"open_file_in_new_window", open_file_in_new_window},
    {"check_for_updates", check_for_updates},
    {"install_update", install_update},
}};
}  // namespace

bool handle_invoke(shell::AppHandle& app, const shell::Invocation& call) {
  for (const auto& [name, command] : kCommands) {
    if (name == call.command()) {
      command(app, call);
      // True means that a command took the call, even if it rejected it.
      return true;
    }
  }
  return false;
}

}  // namespace vyr::app
