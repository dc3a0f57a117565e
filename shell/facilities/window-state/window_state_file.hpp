#pragma once
// Where the window states live: ".window-state.json" in the application's config folder,
// $XDG_CONFIG_HOME/<identifier>/, with ~/.config standing in for an unset or relative
// $XDG_CONFIG_HOME, as the XDG base-directory rules say.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "window_geometry.hpp"

namespace vyr::shell {

inline constexpr const char* kWindowStateFileName = ".window-state.json";

// A window label's entry takes about 130 bytes, so this holds some two thousand of them, far more
// windows than one run opens. A larger file is no file this facility wrote, and is passed over
// unread like a malformed one.
inline constexpr std::size_t kMaxWindowStateFileBytes = 256u * 1024u;

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::filesystem::path> window_state_file_path(const std::string& identifier,
                                                            const EnvironmentLookup& environment);

// Empty when the file is missing, unreadable, larger than kMaxWindowStateFileBytes or anything
// but a regular file.
WindowStates load_window_states(const std::filesystem::path& file);
// Written atomically; empty on success, otherwise the reason.
std::optional<std::string> store_window_states(const std::filesystem::path& file, const WindowStates& states);

}  // namespace vyr::shell
