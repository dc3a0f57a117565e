#pragma once
// The opener facility: "plugin:opener|open_url" opens a URL that the URL scope admits with the
// system's default handler. With link-click handling on, every page also gets the script that
// sends links leaving the page (target "_blank", or Ctrl/Shift held) here.
#include <functional>
#include <memory>

#include "context/acl/url_scope.hpp"
#include "shell/core/plugin.hpp"
#include "url_launcher.hpp"

namespace vyr::shell {

class OpenerPlugin final : public Plugin {
 public:
  using LauncherFactory = std::function<std::shared_ptr<UrlLauncher>(AppHandle&)>;
  // The granted URL scope for one call; by default from the application context.
  using GrantedScopeSource = std::function<context::GrantedUrlScope(AppHandle&, const Invocation&)>;

  OpenerPlugin(bool link_click_handling, LauncherFactory launcher, GrantedScopeSource granted = {});

  std::string name() const override { return "opener"; }
  Result<void> setup(AppHandle& app) override;
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override;
  std::string page_script() const override;

 private:
  bool link_click_handling_;
  LauncherFactory factory_;
  GrantedScopeSource granted_;
  std::shared_ptr<UrlLauncher> launcher_;
};

// The program's opener: link-click handling on unless switched off; URLs go to the system's
// default handler, or to the recording launcher in automation mode.
std::unique_ptr<Plugin> make_opener_plugin(bool link_click_handling = true);

}  // namespace vyr::shell
