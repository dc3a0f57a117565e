/*
 * Finds the Linux folder for each base directory from three sources: environment variables, the
 * user-dirs file and the resource folder handed in. The constructor parses the user-dirs file into
 * a map once, while variables are looked up again on each folder() call, so a later change of HOME
 * moves the home-based folders but not the parsed ones. A folder that cannot be determined comes
 * back as nullopt, which resolve_base_directory reports as no_folder.
 */
#include "context/acl/xdg_path_service.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vyr::context {
namespace {

// Also applied to HOME and TMPDIR. The empty test must come before front(), which is undefined on
// an empty string.
std::optional<std::filesystem::path> absolute_only(const std::optional<std::string>& value) {
  // The XDG rules ignore relative values.
  if (!value || value->empty() || value->front() != '/') return std::nullopt;
  return std::filesystem::path(*value);
}

}  // namespace

// Copies the value, because the pointer from getenv may stop being valid once the environment
// changes. A variable set to nothing gives an empty string, not nullopt; absolute_only later
// treats both alike.
std::optional<std::string> process_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

// Works line by line and skips what it cannot read, so one bad line does not lose the others.
// XDG_MUSIC_DIR="$HOME/Songs" with home "/home/u" is stored as "MUSIC" -> "/home/u/Songs". If a
// name occurs twice, the later line wins.
std::map<std::string, std::filesystem::path> parse_user_dirs(std::string_view text,
                                                             const std::filesystem::path& home) {
  std::map<std::string, std::filesystem::path> dirs;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    auto begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos || line[begin] == '#') continue;
    std::string_view entry = std::string_view(line).substr(begin);
    constexpr std::string_view prefix = "XDG_";
    constexpr std::string_view suffix = "_DIR";
    const auto equals = entry.find('=');
    if (entry.substr(0, prefix.size()) != prefix || equals == std::string_view::npos) continue;
    std::string_view name = entry.substr(0, equals);
    // In "XDG_DIR" the prefix and suffix share an underscore, so both tests would pass at length
    // 7; requiring more than 8 characters keeps the length subtraction below from wrapping around.
    if (name.size() <= prefix.size() + suffix.size() ||
        name.substr(name.size() - suffix.size()) != suffix) {
      continue;
    }
    name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::string_view value = entry.substr(equals + 1);
    // "\r" is trimmed too, so the closing quote is still the last character in a file with CRLF
    // line ends.
    auto last = value.find_last_not_of(" \t\r");
    if (last == std::string_view::npos) continue;
    value = value.substr(0, last + 1);
    // The size test rejects a lone quote, which would otherwise count as both the opening and the
    // closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A backslash is dropped and the character after it kept as is; a backslash at the very end
      // has nothing to escape and stays.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      unescaped += value[i];
    }
    std::filesystem::path folder;
    // The slash is part of the test so that "$HOMEwork" is not taken for the home folder.
    if (unescaped == "$HOME" || unescaped.rfind("$HOME/", 0) == 0) {
      folder = home;
      // 6 is the length of "$HOME/"; without text after it the folder is home itself.
      if (unescaped.size() > 6) folder /= unescaped.substr(6);
    } else if (!unescaped.empty() && unescaped.front() == '/') {
      folder = unescaped;
    } else {
      continue;
    }
    dirs[std::string(name)] = folder.lexically_normal();
  }
  return dirs;
}

XdgPathService::XdgPathService(std::string identifier, EnvironmentLookup environment,
                               std::optional<std::filesystem::path> resource_folder)
    : identifier_(std::move(identifier)),
      environment_(std::move(environment)),
      resource_folder_(std::move(resource_folder)) {
  auto home_folder = home();
  auto config = xdg("XDG_CONFIG_HOME", ".config");
  // Leaves the map empty when there is no home or no readable file. The user folders then have no
  // value, except the desktop, which has a fallback.
  if (!home_folder || !config) return;
  std::ifstream file(*config / "user-dirs.dirs");
  if (!file) return;
  std::stringstream text;
  text << file.rdbuf();
  user_dirs_ = parse_user_dirs(text.str(), *home_folder);
}

std::optional<std::filesystem::path> XdgPathService::home() const {
  return absolute_only(environment_("HOME"));
}

// A relative or empty variable counts as unset. With HOME "/home/u" and no usable XDG_CACHE_HOME,
// the cache folder is "/home/u/.cache"; without a home there is no fallback either.
std::optional<std::filesystem::path> XdgPathService::xdg(const char* variable,
                                                         const char* fallback) const {
  if (auto value = absolute_only(environment_(variable))) return value;
  auto home_folder = home();
  if (!home_folder) return std::nullopt;
  return *home_folder / fallback;
}

std::optional<std::filesystem::path> XdgPathService::user_dir(const std::string& key) const {
  auto it = user_dirs_.find(key);
  if (it == user_dirs_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::filesystem::path> XdgPathService::folder(BaseDirectory directory) const {
  // Appends the identifier, passing a missing base on as missing.
  auto in_app = [&](std::optional<std::filesystem::path> base) -> std::optional<std::filesystem::path> {
    if (!base) return std::nullopt;
    return *base / identifier_;
  };
  switch (directory) {
    case BaseDirectory::home: return home();
    case BaseDirectory::config: return xdg("XDG_CONFIG_HOME", ".config");
    case BaseDirectory::data:
    case BaseDirectory::local_data: return xdg("XDG_DATA_HOME", ".local/share");
    case BaseDirectory::cache: return xdg("XDG_CACHE_HOME", ".cache");
    case BaseDirectory::app_config: return in_app(xdg("XDG_CONFIG_HOME", ".config"));
    case BaseDirectory::app_data:
    case BaseDirectory::app_local_data: return in_app(xdg("XDG_DATA_HOME", ".local/share"));
    case BaseDirectory::app_cache: return in_app(xdg("XDG_CACHE_HOME", ".cache"));
    case BaseDirectory::app_log: {
      auto folder = in_app(xdg("XDG_DATA_HOME", ".local/share"));
      if (folder) *folder /= "logs";
      return folder;
    }
    case BaseDirectory::executable: return xdg("XDG_BIN_HOME", ".local/bin");
    case BaseDirectory::font: {
      auto data = xdg("XDG_DATA_HOME", ".local/share");
      if (data) *data /= "fonts";
      return data;
    }
    case BaseDirectory::runtime: return absolute_only(environment_("XDG_RUNTIME_DIR"));
    // Has a value even without TMPDIR or HOME, unlike the runtime folder above, which has no
    // fallback.
    case BaseDirectory::temp: {
      if (auto tmp = absolute_only(environment_("TMPDIR"))) return tmp;
      return std::filesystem::path("/tmp");
    }
    case BaseDirectory::resource: return resource_folder_;
    case BaseDirectory::desktop: {
      if (auto dir = user_dir("DESKTOP")) return dir;
      auto home_folder = home();
      if (!home_folder) return std::nullopt;
      return *home_folder / "Desktop";
    }
    case BaseDirectory::document: return user_dir("DOCUMENTS");
    case BaseDirectory::download: return user_dir("DOWNLOAD");
    case BaseDirectory::audio: return user_dir("MUSIC");
    case BaseDirectory::picture: return user_dir("PICTURES");
    case BaseDirectory::public_folder: return user_dir("PUBLICSHARE");
    case BaseDirectory::template_folder: return user_dir("TEMPLATES");
    case BaseDirectory::video: return user_dir("VIDEOS");
  }
  // Reached only for a value outside the enumerators. Having no default case lets compilers warn
  // when a new enumerator is not handled.
  return std::nullopt;
}

}  // namespace vyr::context
