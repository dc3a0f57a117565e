#pragma once
#include "context/app_context.hpp"

namespace vyr::app {

// Thread name of the context creator (the kernel keeps its first 15 bytes).
inline constexpr const char* kContextThreadName = "creator of generated app context";
inline constexpr unsigned long kContextThreadStack = 8ul * 1024 * 1024;

using ContextThreadBody = context::AppContext (*)(const context::FrontendAssets&);

// Runs `body` (the context builder) on a new thread with an 8 MiB stack and waits for it.
// Fatal (exit 101) when the thread cannot be started or the build fails on it.
context::AppContext create_app_context_on_thread(
    const context::FrontendAssets& assets, ContextThreadBody body = context::context_thread_main);

}  // namespace vyr::app
