#pragma once
// "plugin:event|listen", "unlisten", "emit", "emit_to": the page side of the shell's events.
#include <memory>

#include "shell/core/plugin.hpp"

namespace vyr::shell {

std::unique_ptr<Plugin> make_event_facility();

}  // namespace vyr::shell
