#pragma once
// The target and bytes of "plugin:fs|write_text_file": either the raw body with the target in
// the URI-component encoded `path` header, or JSON {path, data} with data a text or a byte list.
#include <string>

#include "shell/core/invocation.hpp"
#include "shell/core/result.hpp"

namespace vyr::shell {

struct WriteRequest {
  std::string path;
  std::string bytes;
};

Result<WriteRequest> read_write_request(const Invocation& call);

}  // namespace vyr::shell
