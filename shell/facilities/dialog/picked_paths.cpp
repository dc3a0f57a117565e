/*
 * Adds the paths of a dialog's answer to the run-time scope; the request's `directory` flag, not
 * the path itself, selects folder or file.
 */
#include "picked_paths.hpp"

namespace vyr::shell {

void grant_opened_paths(context::RuntimeScope& scope, const OpenDialogRequest& request,
                        const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (request.directory) scope.allow_directory(path, request.recursive);
    else scope.allow_file(path);
  }
}

void grant_saved_path(context::RuntimeScope& scope, const std::string& path) { scope.allow_file(path); }

}  // namespace vyr::shell
