#pragma once
// The deep-link facility. At set-up it takes note of the links the program was started with
// (only for the schemes that the configuration's "deep-link" section declares under
// `desktop.schemes`; this program declares none) and keeps them in the app-wide state
// `DeepLinkUrls`. "plugin:deep-link|get_current" answers that list, or null when it is empty.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/plugin.hpp"

namespace vyr::shell {

class DeepLinkUrls {
 public:
  // None when the program was started with no link.
  std::optional<std::vector<std::string>> current() const;
  void replace(std::vector<std::string> urls);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> urls_;
};

class DeepLinkPlugin final : public Plugin {
 public:
  // `arguments`: the command line without the program name; none reads the process's own.
  explicit DeepLinkPlugin(std::optional<std::vector<std::string>> arguments = std::nullopt);

  std::string name() const override { return "deep-link"; }
  Result<void> setup(AppHandle& app) override;
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override;

 private:
  std::optional<std::vector<std::string>> arguments_;
};

std::unique_ptr<Plugin> make_deep_link_plugin();

// The declared schemes of a "deep-link" configuration section ({"desktop": {"schemes": [...]}}
// or {"desktop": [{"schemes": [...]}]}); anything else declares none.
std::vector<std::string> declared_deep_link_schemes(const Json& section);

}  // namespace vyr::shell
