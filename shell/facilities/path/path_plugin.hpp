#pragma once
// The path facility: "plugin:path|basename", "dirname", "extname", "is_absolute", "join",
// "normalize", "resolve" and "resolve_directory" (`directory`: a base-directory name such as
// "document" or "$DOCUMENT", optional relative `path` below it), folders from the XDG path service.
#include <memory>

#include "context/acl/path_service.hpp"
#include "shell/core/plugin.hpp"

namespace vyr::shell {

class PathPlugin final : public Plugin {
 public:
  // None: the XDG folders of the application's identifier.
  explicit PathPlugin(std::shared_ptr<const context::PathService> service = nullptr);

  std::string name() const override { return "path"; }
  Result<void> setup(AppHandle& app) override;
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override;

 private:
  std::shared_ptr<const context::PathService> service_;
};

std::unique_ptr<Plugin> make_path_plugin();

}  // namespace vyr::shell
