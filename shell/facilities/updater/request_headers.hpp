#pragma once

#include "http_client.hpp"

namespace vyr::shell::updater {

// The configured headers plus Accept (unless one is configured) and the facility's
// User-Agent "name/version".
HttpHeaders request_headers(const HttpHeaders& configured, const char* accept);

}  // namespace vyr::shell::updater
