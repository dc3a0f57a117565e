#pragma once
// The file-system manifest's named groups: six per directory word, each pairing a capability
// permission with a scope permission of that directory, and `deny-default`.
#include "context/acl/catalogue/permission_manifest.hpp"

namespace vyr::context {

GroupMap build_fs_groups();

}  // namespace vyr::context
