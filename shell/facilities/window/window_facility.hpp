#pragma once
// "plugin:window|...": the window's title and position, and the cheap read-only queries.
// Every command acts on the window named by the optional `label` argument, else the caller's.
#include <memory>

#include "shell/core/plugin.hpp"

namespace vyr::shell {

std::unique_ptr<Plugin> make_window_facility();

}  // namespace vyr::shell
