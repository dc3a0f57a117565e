#include "window_state_file.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "../fs/atomic_file_write.hpp"

namespace vyr::shell {

std::optional<std::filesystem::path> window_state_file_path(const std::string& identifier,
                                                            const EnvironmentLookup& environment) {
  std::filesystem::path config;
  auto xdg = environment("XDG_CONFIG_HOME");
  if (xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
    config = *xdg;
  } else {
    auto home = environment("HOME");
    if (!home || home->empty()) return std::nullopt;
    config = std::filesystem::path(*home) / ".config";
  }
  return config / identifier / kWindowStateFileName;
}

WindowStates load_window_states(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return parse_window_states(text.str());
}

std::optional<std::string> store_window_states(const std::filesystem::path& file, const WindowStates& states) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();
  return write_file_atomically(file, serialize_window_states(states));
}

}  // namespace vyr::shell
