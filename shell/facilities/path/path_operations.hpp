#pragma once
// The path facility's commands over plain JSON arguments; nothing here touches the file system
// except `resolve`, which reads the current folder.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/invocation.hpp"
#include "shell/core/result.hpp"

namespace vyr::shell {

// Folder of a base-directory variable ("$HOME"), or none when it has none on this platform.
using BaseDirectoryLookup = std::function<std::optional<std::string>(std::string_view variable)>;

// `command` is the part after "plugin:path|"; none when the facility has no such command.
std::optional<Result<Json>> run_path_command(std::string_view command, const Json& args,
                                             const BaseDirectoryLookup& directories);

}  // namespace vyr::shell
