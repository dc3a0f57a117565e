#pragma once
// The process facility: "plugin:process|exit" (optional `code`, default 0) and
// "plugin:process|restart". The call is answered before the loop ends.
#include <memory>

#include "shell/core/plugin.hpp"

namespace vyr::shell {

class ProcessPlugin final : public Plugin {
 public:
  std::string name() const override { return "process"; }
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override;
};

std::unique_ptr<Plugin> make_process_plugin();

}  // namespace vyr::shell
