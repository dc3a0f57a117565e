#pragma once
// The file-system facility: "plugin:fs|read_text_file" and "plugin:fs|write_text_file", both
// behind the path check, run on the worker pool. It owns the run-time scope, registered as the
// app-wide state `context::RuntimeScope` so the dialog facility can grow it; dropped files grow it too.
// Writes take their turn by arrival (save_order.hpp), so the file keeps the last request's text.
#include <functional>
#include <memory>

#include "context/acl/fs_scope.hpp"
#include "context/acl/xdg_path_service.hpp"
#include "shell/core/plugin.hpp"

namespace vyr::shell {

class FsPlugin final : public Plugin {
 public:
  // The granted scope for one call; by default the application context's plugin-wide "fs"
  // scope and the command scopes of the call's grants.
  using GrantedScopeSource = std::function<context::GrantedFsScope(AppHandle&, const Invocation&)>;

  FsPlugin() = default;
  explicit FsPlugin(GrantedScopeSource granted);

  std::string name() const override { return "fs"; }
  Result<void> setup(AppHandle& app) override;
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override;
  void on_file_drop(AppHandle& app, const std::string& label,
                    const std::vector<std::filesystem::path>& paths) override;

 private:
  context::RuntimeScope& runtime_scope(AppHandle& app);

  GrantedScopeSource granted_;
  std::shared_ptr<const context::PathService> path_service_;
  std::filesystem::path private_copies_;
};

// Where a document written in place keeps its old text while its own folder takes no file:
// $XDG_STATE_HOME/<identifier>/save-copies ($HOME/.local/state when the variable is unset or
// relative); empty when neither gives an absolute folder.
std::filesystem::path private_copies_folder(const std::string& identifier, const context::EnvironmentLookup& environment);

std::unique_ptr<Plugin> make_fs_plugin();

}  // namespace vyr::shell
