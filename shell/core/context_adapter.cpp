// The bridge between the compiled-in application context and the shell's neutral view of it.
#include <mutex>

#include "context/acl/call_decision.hpp"
#include "context/app_context.hpp"
#include "context/assets/asset_request.hpp"
#include "context/config/semver.hpp"
#include "shell/core/app_builder.hpp"

namespace vyr::shell {

namespace {

// Translates between the shell's call types and the context's: the request becomes CallFacts,
// decide_call judges them, and the decision is copied into a CallVerdict. The gate makes no ruling
// of its own. It shares ownership of the context, so the authority lives at least as long as the
// gate.
class AuthorityGate final : public CallGate {
 public:
  explicit AuthorityGate(std::shared_ptr<const context::AppContext> context)
      : context_(std::move(context)) {}

  CallVerdict decide(const CallRequest& request) const override {
    // The facts are given by position, with the expected key before the received one. The page URL
    // is used only for a remote origin; a local call carries none.
    context::CallFacts facts{
        request.expected_invoke_key,
        request.received_invoke_key,
        request.local_origin ? context::Origin::local()
                             : context::Origin::remote(std::string(request.page_url)),
        request.window_label,
        request.webview_label,
        request.command,
    };
    context::CallDecision decision = context::decide_call(context_->access_authority, mutex_, facts);
    CallVerdict verdict;
    // There is no default branch, so a new decision kind needs its own case, or the verdict keeps
    // the kind it was created with.
    switch (decision.kind) {
      case context::CallDecision::Kind::drop: verdict.kind = CallVerdict::Kind::drop; break;
      case context::CallDecision::Kind::refuse: verdict.kind = CallVerdict::Kind::refuse; break;
      case context::CallDecision::Kind::route_to_facility:
        verdict.kind = CallVerdict::Kind::route_to_facility;
        break;
      case context::CallDecision::Kind::route_to_program:
        verdict.kind = CallVerdict::Kind::route_to_program;
        break;
    }
    verdict.refusal = std::move(decision.refusal);
    verdict.facility = std::move(decision.facility);
    verdict.command = std::move(decision.command_part);
    return verdict;
  }

 private:
  std::shared_ptr<const context::AppContext> context_;
  mutable std::mutex mutex_;  // the authority's own lock
};

// The front-end build names every file below this folder by its content's hash.
constexpr std::string_view kImmutablePrefix = "/_app/immutable/";

// Serves files from the context's asset provider and turns a failed lookup into a plain 404
// response, so callers get an AssetResponse either way.
class ProviderAssets final : public AssetSource {
 public:
  explicit ProviderAssets(std::shared_ptr<const context::AppContext> context)
      : context_(std::move(context)) {}

  AssetResponse serve(std::string_view request_path) const override {
    auto served = context::resolve_asset_request(context_->asset_provider.assets(), request_path);
    if (auto* found = std::get_if<context::ServedAsset>(&served)) {
      // The flag is taken from the key of the asset found, not from the requested path, so it
      // describes the file really served: a key of "/_app/immutable/a.js" sets it, "/index.html"
      // does not.
      const bool immutable = found->key.starts_with(kImmutablePrefix);
      return AssetResponse{200, found->content_type, std::move(found->body), immutable};
    }
    const auto& missing = std::get<context::AssetNotFound>(served);
    return AssetResponse{404, "text/plain", Bytes(missing.message.begin(), missing.message.end())};
  }

 private:
  std::shared_ptr<const context::AppContext> context_;
};

WindowOptions window_options(const context::WindowConfig& config) {
  WindowOptions options;
  options.label = config.label;
  options.url = config.url.value;
  options.title = config.title;
  options.inner_size = {config.width, config.height};
  // One configured minimum is enough, and the other side becomes 0: a minWidth of 400 alone gives
  // 400 by 0.
  if (config.minWidth || config.minHeight) {
    options.min_inner_size = LogicalSize{config.minWidth.value_or(0), config.minHeight.value_or(0)};
  }
  // A position needs both coordinates; with only one of them it is left unset.
  if (config.x && config.y) {
    options.position = PhysicalPosition{static_cast<std::int32_t>(*config.x),
                                        static_cast<std::int32_t>(*config.y)};
  }
  options.center = config.center;
  options.resizable = config.resizable;
  options.visible = config.visible;
  options.focus = config.focus;
  return options;
}

}  // namespace

// Moves the context into one shared constant object, derives the neutral shell configuration from
// it, and passes that to the build overload taking a ShellContext. The gate, the asset source and
// the shell each hold a share, so the context is not copied and outlives each of them.
Result<App> AppBuilder::build(context::AppContext context, std::unique_ptr<Backend> backend) {
  auto shared = std::make_shared<const context::AppContext>(std::move(context));
  ShellContext shell;
  const auto& configuration = shared->configuration;
  shell.config.product_name = configuration.product_name.value_or(shared->package_metadata.name);
  shell.config.version = context::to_string(shared->package_metadata.version);
  shell.config.identifier = configuration.identifier;
  for (const auto& window : configuration.app.windows) {
    // Windows with create switched off are left out of the list; the rest keep their configured
    // order.
    if (window.create) shell.config.windows.push_back(window_options(window));
  }
  for (const auto& [name, settings] : configuration.plugins) shell.config.plugins[name] = settings;
  shell.gate = std::make_shared<AuthorityGate>(shared);
  shell.assets = std::make_shared<ProviderAssets>(shared);
  shell.app_context = shared;
  return build(std::move(shell), std::move(backend));
}

}  // namespace vyr::shell
