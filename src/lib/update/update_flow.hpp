#pragma once

#include "update_task_ended.hpp"

#include "shell/core/app_handle.hpp"
#include "shell/core/invocation.hpp"
#include "shell/core/result.hpp"

#include <optional>
#include <string>

namespace vyr::app {

inline constexpr const char* kUpdateReadyEvent = "update:ready";
inline constexpr const char* kUpdateErrorEvent = "update:error";
inline constexpr const char* kNothingPendingText = "No downloaded update is pending. Try checking for updates again.";

// Checks, downloads and verifies; stores the pair in PendingUpdate and sends "update:ready"
// to all. Gives the version, none when there is no newer release, or the error text.
// Runs on a worker thread. Throws UpdateTaskEnded when PendingUpdate was never registered.
shell::Result<std::optional<std::string>> check_and_download_update(shell::AppHandle& app);

// The start-up task's body: one check; an error goes out as "update:error".
void startup_update_check(shell::AppHandle app);

// `check_for_updates`: the version as a JSON string, null, or the error text. Like
// `install_update`, throws UpdateTaskEnded when PendingUpdate was never registered.
shell::Result<shell::Json> check_for_updates(shell::AppHandle& app);

// `install_update`: an error text, or success, after which the application is ending.
shell::Result<void> install_update(shell::AppHandle& app);

// The two bridge commands as a task body: answer `call` (or leave it unanswered when the
// application ends or the task meets a broken invariant).
void check_for_updates_task(shell::AppHandle app, const shell::Invocation& call);
void install_update_task(shell::AppHandle app, const shell::Invocation& call);

}  // namespace vyr::app
