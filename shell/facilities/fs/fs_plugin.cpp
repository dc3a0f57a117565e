/*
 * Answers the two text-file commands by pairing a granted scope, worked out for the call, with the
 * run-time scope shared across the app, and handing both to the read or write function in a
 * spawned task. Arguments are checked before the task starts, so a malformed request is rejected
 * at once. Setup fixes the folder for private copies and, where the constructor got no scope
 * source, installs the default one. Dropped paths widen the same run-time scope that later
 * commands consult.
 */
#include "fs_plugin.hpp"

#include <system_error>

#include "context/acl/xdg_path_service.hpp"
#include "context/app_context.hpp"
#include "shell/core/app_handle.hpp"
#include "shell/core/command_args.hpp"
#include "text_file_access.hpp"
#include "write_request.hpp"

namespace vyr::shell {

FsPlugin::FsPlugin(GrantedScopeSource granted) : granted_(std::move(granted)) {}

// With identifier "app", XDG_STATE_HOME "/s" gives /s/app/save-copies; a relative "s" is ignored,
// and HOME "/home/u" then gives /home/u/.local/state/app/save-copies.
std::filesystem::path private_copies_folder(const std::string& identifier, const context::EnvironmentLookup& environment) {
  std::filesystem::path state;
  auto xdg = environment("XDG_STATE_HOME");
  if (xdg && !xdg->empty() && xdg->front() == '/') {
    state = *xdg;
  } else {
    auto home = environment("HOME");
    if (!home || home->empty() || home->front() != '/') return {};
    state = std::filesystem::path(*home) / ".local" / "state";
  }
  return state / identifier / "save-copies";
}

Result<void> FsPlugin::setup(AppHandle& app) {
  app.register_state<context::RuntimeScope>();
  private_copies_ = private_copies_folder(app.config().identifier, context::process_environment);
  // A source passed to the constructor is kept; the default shares ownership of the path service
  // through its capture.
  if (!granted_) {
    auto service = std::make_shared<context::XdgPathService>(app.config().identifier);
    granted_ = [service](AppHandle& handle, const Invocation& call) {
      const context::AppContext* app_context = handle.app_context();
      if (app_context == nullptr) return context::GrantedFsScope{};
      // The call passed the access check already; its grants are looked up again here for
      // their command scopes (every grant of this program is for local pages).
      auto grants = app_context->access_authority.find_grants(call.command(), call.window_label(),
                                                               call.webview_label(), context::Origin::local());
      // A lookup that yields no grants becomes an empty list here, not an error.
      return context::granted_fs_scope(app_context->access_authority, *service,
                                       grants.value_or(std::vector<context::CommandGrant>{}));
    };
  }
  return {};
}

// Registers the state on first use, so commands and drops also work when setup has not run.
context::RuntimeScope& FsPlugin::runtime_scope(AppHandle& app) {
  if (app.get_state<context::RuntimeScope>() == nullptr) app.register_state<context::RuntimeScope>();
  return *app.get_state<context::RuntimeScope>();
}

// False means the command is not one of these two; a rejected call still returns true, because it
// has been answered.
bool FsPlugin::handle_command(AppHandle& app, const std::string& command, const Invocation& call) {
  if (command != "read_text_file" && command != "write_text_file") return false;
  context::RuntimeScope& runtime = runtime_scope(app);
  // Copied so that the tasks below capture the source itself and not this plugin.
  GrantedScopeSource granted = granted_;

  if (command == "read_text_file") {
    auto path = required_string(call, "path");
    if (!path) {
      call.reject(path.error());
      return true;
    }
    app.spawn_task([app, call, granted, &runtime, path = path.value()]() mutable {
      context::GrantedFsScope scope = granted(app, call);
      auto bytes = read_text_file(FsScopes{scope, runtime}, path);
      if (bytes) call.resolve_bytes(bytes.value());
      else call.reject(bytes.error());
    });
    return true;
  }

  auto request = read_write_request(call);
  if (!request) {
    call.reject(request.error());
    return true;
  }
  // Taken here, on the main thread, in the order the requests arrive.
  auto ticket = std::make_shared<SaveTicket>();
  app.spawn_task([app, call, granted, &runtime, ticket, copies = private_copies_,
                  request = std::move(request.value())]() mutable {
    // The scope is worked out inside the task, so its lookup does not hold up the caller.
    context::GrantedFsScope scope = granted(app, call);
    auto written = write_text_file(FsScopes{scope, runtime}, request.path, request.bytes, *ticket, copies);
    if (written) call.resolve(Json());
    else call.reject(written.error());
  });
  return true;
}

void FsPlugin::on_file_drop(AppHandle& app, const std::string&, const std::vector<std::filesystem::path>& paths) {
  context::RuntimeScope& runtime = runtime_scope(app);
  for (const auto& path : paths) {
    std::error_code ignored;
    // A path that cannot be examined counts as no directory and is allowed as a single file.
    if (std::filesystem::is_directory(path, ignored)) runtime.allow_directory(path, true);
    else runtime.allow_file(path);
  }
}

std::unique_ptr<Plugin> make_fs_plugin() { return std::make_unique<FsPlugin>(); }

}  // namespace vyr::shell
