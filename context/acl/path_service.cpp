/*
 * Turns a path text with a leading variable such as "$HOME" into a path, by looking the variable
 * up in the constant table and asking the given PathService for its folder.
 */
#include "context/acl/path_service.hpp"

#include <string>
#include <vector>

namespace vyr::context {

std::optional<BaseDirectory> base_directory_for_variable(std::string_view name) noexcept {
  for (const auto& variable : base_directory_variables) {
    if (variable.name == name) return variable.directory;
  }
  return std::nullopt;
}

ResolvedPath resolve_base_directory(const PathService& service, std::string_view text) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  // Running one step past the end flushes the last component, so even an empty text yields one
  // component and front() below is valid.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '/' || text[i] == '\\') {
      components.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  ResolvedPath result;
  std::string rebuilt;
  if (auto directory = base_directory_for_variable(components.front())) {
    auto folder = service.folder(*directory);
    if (!folder) return {ResolvedPath::Kind::no_folder, {}};
    result.kind = ResolvedPath::Kind::resolved;
    rebuilt = folder->string();
  } else {
    result.kind = ResolvedPath::Kind::literal;
    rebuilt = std::string(components.front());
  }
  for (std::size_t i = 1; i < components.size(); ++i) {
    // ".." is dropped, not applied: "$HOME/a/../b" with home "/home/u" gives "/home/u/a/b".
    if (components[i] == "..") continue;
    if (rebuilt.empty() || rebuilt.back() != '/') rebuilt += '/';
    rebuilt += components[i];
  }
  result.path = rebuilt;
  return result;
}

}  // namespace vyr::context
