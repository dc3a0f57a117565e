#pragma once
// The facilities the program adds: the four that `run` gives the builder and the three that
// the setup hook adds once the loop is ready.
#include <memory>
#include <vector>

#include "shell/core/plugin.hpp"

namespace vyr::app {

// Deep link, file system, dialog (asking the leave question), opener (link-click handling on),
// in this order.
std::vector<std::unique_ptr<shell::Plugin>> startup_facilities();

// Window state, updater, process, in this order.
std::vector<std::unique_ptr<shell::Plugin>> later_facilities();

}  // namespace vyr::app
