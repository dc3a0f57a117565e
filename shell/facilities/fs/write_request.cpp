/*
 * Turns a call into a write target and its bytes, without touching the disk. A raw call takes its
 * path from the header and its body unchanged; any other call goes through the JSON arguments,
 * path before data. The first failure ends the read with its error text.
 */
#include "write_request.hpp"

#include "context/text/percent_decoding.hpp"
#include "shell/core/command_args.hpp"

namespace vyr::shell {

Result<WriteRequest> read_write_request(const Invocation& call) {
  WriteRequest request;
  if (call.is_raw()) {
    auto header = call.header("path");
    if (!header) return make_error("missing file path in the `path` header");
    // The page sends a raw write's target URI-component encoded.
    auto path = context::percent_decode_strict(*header);
    if (!path) return make_error("invalid file path in the `path` header: " + *header);
    request.path = std::move(*path);
    request.bytes.assign(call.bytes().begin(), call.bytes().end());
    return request;
  }

  auto path = required_string(call, "path");
  if (!path) return make_error(path.error());
  request.path = path.value();
  auto data = required_value(call, "data");
  if (!data) return make_error(data.error());
  const Json& value = data.value();
  if (value.is_string()) {
    request.bytes = value.get<std::string>();
    return request;
  }
  const std::string shape = "invalid args `data` for command `write_text_file`: expected a text or a list of bytes";
  if (!value.is_array()) return make_error(shape);
  request.bytes.reserve(value.size());
  for (const Json& byte : value) {
    // Tested on the wide type first: 256 is refused here, and 4294967296 cannot wrap to 0 in the
    // narrower read below. Negative and fractional numbers are refused too.
    if (!byte.is_number_unsigned() || byte.get<unsigned long long>() > 255) return make_error(shape);
    request.bytes.push_back(static_cast<char>(byte.get<unsigned>()));
  }
  return request;
}

}  // namespace vyr::shell
