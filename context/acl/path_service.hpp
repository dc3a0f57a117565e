#pragma once
// Base-directory variables ("$HOME", "$DOCUMENT", ...) and the service that gives their folders.
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vyr::context {

enum class BaseDirectory {
  app_config, app_data, app_local_data, app_cache, app_log,
  audio, cache, config, data, desktop, document, download, executable, font, home,
  local_data, picture, public_folder, resource, runtime, temp, template_folder, video,
};

struct BaseDirectoryVariable {
  std::string_view name;  // with the "$"
  BaseDirectory directory;
};

// The 23 variables the path service knows ("$LOG" is not one of them).
inline constexpr std::array<BaseDirectoryVariable, 23> base_directory_variables{{
    {"$APPCONFIG", BaseDirectory::app_config},
    {"$APPDATA", BaseDirectory::app_data},
    {"$APPLOCALDATA", BaseDirectory::app_local_data},
    {"$APPCACHE", BaseDirectory::app_cache},
    {"$APPLOG", BaseDirectory::app_log},
    {"$AUDIO", BaseDirectory::audio},
    {"$CACHE", BaseDirectory::cache},
    {"$CONFIG", BaseDirectory::config},
    {"$DATA", BaseDirectory::data},
    {"$DESKTOP", BaseDirectory::desktop},
    {"$DOCUMENT", BaseDirectory::document},
    {"$DOWNLOAD", BaseDirectory::download},
    {"$EXE", BaseDirectory::executable},
    {"$FONT", BaseDirectory::font},
    {"$HOME", BaseDirectory::home},
    {"$LOCALDATA", BaseDirectory::local_data},
    {"$PICTURE", BaseDirectory::picture},
    {"$PUBLIC", BaseDirectory::public_folder},
    {"$RESOURCE", BaseDirectory::resource},
    {"$RUNTIME", BaseDirectory::runtime},
    {"$TEMP", BaseDirectory::temp},
    {"$TEMPLATE", BaseDirectory::template_folder},
    {"$VIDEO", BaseDirectory::video},
}};

// Exact, case-sensitive: "$home" is no variable.
std::optional<BaseDirectory> base_directory_for_variable(std::string_view name) noexcept;

class PathService {
 public:
  virtual ~PathService() = default;
  // The folder of a base directory, or nothing when the platform has none.
  virtual std::optional<std::filesystem::path> folder(BaseDirectory directory) const = 0;
};

// Result of replacing a leading variable of a path text.
struct ResolvedPath {
  enum class Kind {
    resolved,        // `path` holds the folder followed by the other components
    literal,         // no variable in front: `path` is the text's components as written
    no_folder,       // the variable has no folder here
  };
  Kind kind = Kind::literal;
  std::filesystem::path path;
};

// Splits at "/" and "\", replaces a first component that is a variable, keeps the rest in
// order but drops ".." components.
ResolvedPath resolve_base_directory(const PathService& service, std::string_view text);

}  // namespace vyr::context
