#pragma once
// The 75 permissions of the file-system manifest that only name places: for each directory word
// the folder with its direct entries, the folder alone, and the folder with everything below.
#include "context/acl/catalogue/permission_manifest.hpp"

namespace vyr::context {

void insert_fs_scope_permissions(PermissionMap& permissions);

}  // namespace vyr::context
