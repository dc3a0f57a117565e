#pragma once
// The path service on Linux: XDG base directories and user directories.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "context/acl/path_service.hpp"

namespace vyr::context {

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the process environment.
std::optional<std::string> process_environment(const std::string& name);

class XdgPathService final : public PathService {
 public:
  // `identifier` names the application folders; `resource_folder` is the executable's folder
  // (the shell knows it). The user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs) is read once here.
  explicit XdgPathService(std::string identifier, EnvironmentLookup environment = process_environment,
                          std::optional<std::filesystem::path> resource_folder = std::nullopt);

  std::optional<std::filesystem::path> folder(BaseDirectory directory) const override;

 private:
  std::optional<std::filesystem::path> home() const;
  std::optional<std::filesystem::path> xdg(const char* variable, const char* fallback) const;
  std::optional<std::filesystem::path> user_dir(const std::string& key) const;

  std::string identifier_;
  EnvironmentLookup environment_;
  std::optional<std::filesystem::path> resource_folder_;
  std::map<std::string, std::filesystem::path> user_dirs_;  // "DOCUMENTS" -> folder
};

// Parses user-dirs.dirs text: lines XDG_<NAME>_DIR="$HOME/..." or "/abs". Relative or
// malformed lines are skipped.
std::map<std::string, std::filesystem::path> parse_user_dirs(std::string_view text,
                                                             const std::filesystem::path& home);

}  // namespace vyr::context
