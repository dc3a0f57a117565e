#include "window_state_file.hpp"

#include <fcntl.h>

#include <system_error>

#include "../fs/atomic_file_write.hpp"
#include "../fs/regular_file_read.hpp"

namespace vyr::shell {

std::optional<std::filesystem::path> window_state_file_path(const std::string& identifier,
                                                            const EnvironmentLookup& environment) {
  std::filesystem::path config;
  auto xdg = environment("XDG_CONFIG_HOME");
  // An empty or relative value counts as unset. With HOME as /home/u and the identifier demo, the
  // result is /home/u/.config/demo/.window-state.json.
  if (xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
    config = *xdg;
  } else {
    auto home = environment("HOME");
    // Without a usable home there is no path at all, and the caller must cope with that.
    if (!home || home->empty()) return std::nullopt;
    config = std::filesystem::path(*home) / ".config";
  }
  return config / identifier / kWindowStateFileName;
}

WindowStates load_window_states(const std::filesystem::path& file) {
  // Read at start-up on the main thread: a FIFO or a device in the file's place is passed over
  // at once, never waited on, and a file over the limit is refused by its size before any read.
  auto read = read_regular_file(AT_FDCWD, file.c_str(), FinalLink::follow, kMaxWindowStateFileBytes);
  if (auto* text = std::get_if<std::string>(&read)) return parse_window_states(*text);
  return {};
}

std::optional<std::string> store_window_states(const std::filesystem::path& file, const WindowStates& states) {
  std::error_code error;
  // The folder must exist before the write; one that is already there is no error.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();
  return write_file_atomically(file, serialize_window_states(states));
}

}  // namespace vyr::shell
