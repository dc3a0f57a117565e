#pragma once
#include "shell/core/app_builder.hpp"

namespace vyr::app {

// The process's entry on the main thread: calls `run`.
int program_entry();

// Builds the application context on a thread of its own, builds the application and hands the
// main thread to the event loop. Does not return; every failure ends the process with 101.
[[noreturn]] void run();

// The builder `run` uses: the four start-up facilities, `setup_app`, `invoke` as the command
// dispatcher, automation mode when the command line asks for it.
shell::AppBuilder make_app_builder(shell::InvokeHandler invoke);

// Everything of `run` after the builder is configured.
[[noreturn]] void run_with(shell::AppBuilder builder);

}  // namespace vyr::app
