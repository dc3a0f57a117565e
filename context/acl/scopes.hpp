#pragma once
// Everything the file-system and opener facilities need to hold their commands to the grants.
#include "context/acl/fs_scope.hpp"
#include "context/acl/path_glob.hpp"
#include "context/acl/path_service.hpp"
#include "context/acl/runtime_scope.hpp"
#include "context/acl/url_scope.hpp"
#include "context/acl/xdg_path_service.hpp"
