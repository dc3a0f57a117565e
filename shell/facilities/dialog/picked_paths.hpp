#pragma once
// What a dialog's answer adds to the file-system run-time scope: a picked or saved file exactly
// (glob characters in its name stand for themselves), a picked folder with its entries, or with
// everything below it when the dialog asked for a recursive choice.
#include <string>
#include <vector>

#include "context/acl/runtime_scope.hpp"
#include "dialog_requests.hpp"

namespace vyr::shell {

void grant_opened_paths(context::RuntimeScope& scope, const OpenDialogRequest& request,
                        const std::vector<std::string>& paths);
void grant_saved_path(context::RuntimeScope& scope, const std::string& path);

}  // namespace vyr::shell
