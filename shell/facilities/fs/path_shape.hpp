#pragma once
// Shapes of requested paths that the file-system commands refuse before any scope is consulted:
// a ".." component could walk out of an admitted folder while the path does not exist yet, and a
// path mixing "/" and "\" is read differently by the scope's matcher (which treats both as
// separators) and by the file system.
#include <string_view>

namespace vyr::shell {

bool has_refused_path_shape(std::string_view path);

}  // namespace vyr::shell
