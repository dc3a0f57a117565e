/*
 * Checks a URL against the scope granted to the calling window and webview, then opens it on the
 * main thread. setup has to succeed before a command arrives, because it creates the launcher. A
 * refusal is answered at once; otherwise the answer comes from the main-thread task and carries
 * the launcher's outcome.
 */
#include "opener_plugin.hpp"

#include "context/app_context.hpp"
#include "shell/core/app_handle.hpp"
#include "shell/core/command_args.hpp"
#include "shell/core/page_script.hpp"

namespace vyr::shell {
namespace {

context::GrantedUrlScope scope_from_context(AppHandle& app, const Invocation& call) {
  const context::AppContext* app_context = app.app_context();
  if (app_context == nullptr) return {};
  // Looked up again for the command scopes of the grants; every grant here is for local pages.
  auto grants = app_context->access_authority.find_grants(call.command(), call.window_label(),
                                                           call.webview_label(), context::Origin::local());
  return context::granted_url_scope(app_context->access_authority,
                                    grants.value_or(std::vector<context::CommandGrant>{}));
}

}  // namespace

// An empty `granted` falls back to scope_from_context, so granted_ can be called without a test.
OpenerPlugin::OpenerPlugin(bool link_click_handling, LauncherFactory launcher, GrantedScopeSource granted)
    : link_click_handling_(link_click_handling),
      factory_(std::move(launcher)),
      granted_(granted ? std::move(granted) : GrantedScopeSource(scope_from_context)) {}

Result<void> OpenerPlugin::setup(AppHandle& app) {
  launcher_ = factory_(app);
  if (!launcher_) return make_error("no url launcher is available");
  return {};
}

bool OpenerPlugin::handle_command(AppHandle& app, const std::string& command, const Invocation& call) {
  if (command != "open_url") return false;
  auto url = required_string(call, "url");
  auto program = optional_string(call, "with");
  std::optional<std::string> refusal;
  if (!url) refusal = url.error();
  else if (!program) refusal = program.error();
  // The scope is consulted only when both arguments could be read, since value() is needed from
  // each.
  if (!refusal) {
    std::optional<std::string_view> named;
    if (program.value()) named = *program.value();
    refusal = context::check_open_url(granted_(app, call), url.value(), named);
  }
  if (refusal) {
    call.reject(*refusal);
    return true;
  }

  std::shared_ptr<UrlLauncher> launcher = launcher_;
  // The task holds its own launcher, call and URL, because it may run after this function has
  // returned.
  app.run_on_main([launcher, call, target = url.value()] {
    auto launched = launcher->launch(target);
    if (launched) call.resolve(Json());
    else call.reject(launched.error());
  });
  // True means the command was taken on, even if the launch later fails.
  return true;
}

std::string OpenerPlugin::page_script() const {
  return link_click_handling_ ? std::string(opener_link_click_script()) : std::string();
}

}  // namespace vyr::shell
