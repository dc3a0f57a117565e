#pragma once
// The environment the user started this program with. The program changes its own environment
// for the toolkit (the rendering variables, read by the web processes it starts); every other
// program it starts (a browser, a mail client, an installer, itself again) gets this one.
#include <string>
#include <vector>

namespace vyr::shell {

// "NAME=value" entries, copied from the process's environment the first time this is called
// (but the desktop's start-up token, DESKTOP_STARTUP_ID, which was meant for this program only):
// call it before anything sets a variable and before any thread starts (prepare_platform does).
const std::vector<std::string>& user_environment();

// The same as the null-terminated array that exec and spawn take; valid for the whole run.
char* const* user_environment_block();

}  // namespace vyr::shell
