#pragma once

namespace vyr::app {

// The process's entry on the main thread: calls `run`.
int program_entry();

// Builds the application context on a thread of its own, builds the application and hands the
// main thread to the event loop. Does not return; every failure ends the process with 101.
[[noreturn]] void run();

}  // namespace vyr::app
