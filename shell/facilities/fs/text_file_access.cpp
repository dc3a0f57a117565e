#include "text_file_access.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "atomic_file_write.hpp"
#include "path_shape.hpp"

namespace vyr::shell {

std::optional<std::string> refuse_path(const FsScopes& scopes, std::string_view path) {
  if (has_refused_path_shape(path)) return context::forbidden_path(path);
  if (auto refusal = context::check_path(scopes.granted, scopes.runtime, std::filesystem::path(std::string(path)))) {
    // The check names the form it matched; the page is told the path it sent.
    if (refusal->message.starts_with("forbidden path: ")) return context::forbidden_path(path);
    return refusal->message;
  }
  return std::nullopt;
}

Result<std::string> read_text_file(const FsScopes& scopes, std::string_view path) {
  if (auto refusal = refuse_path(scopes, path)) return make_error(*refusal);
  std::filesystem::path file = context::resolve_requested_path(std::string(path));
  std::error_code ignored;
  // A folder opens as a stream on Linux and reads as nothing; it is no document.
  if (std::filesystem::is_directory(file, ignored)) return make_error("failed to read file at path: " + std::string(path) + ": it is a folder");
  std::ifstream in(file, std::ios::binary);
  if (!in) return make_error("failed to open file at path: " + std::string(path) + " with error: " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return make_error("failed to read file at path: " + std::string(path));
  return bytes.str();
}

Result<void> write_text_file(const FsScopes& scopes, std::string_view path, std::string_view bytes) {
  if (auto refusal = refuse_path(scopes, path)) return make_error(*refusal);
  std::filesystem::path file = context::resolve_requested_path(std::string(path));
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) return make_error("failed to write file at path: " + std::string(path) + ": it is a folder");
  if (auto error = write_file_atomically(file, bytes)) return make_error("failed to write file at path: " + std::string(path) + ": " + *error);
  return {};
}

}  // namespace vyr::shell
