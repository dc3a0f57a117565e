/*
 * Stands in for the system's URL handler by appending each URL to a log file, with environment
 * variables choosing the file and whether the real handler is wanted instead.
 */
#include "recording_url_launcher.hpp"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace vyr::shell {

RecordingUrlLauncher::RecordingUrlLauncher(std::filesystem::path log) : log_(std::move(log)) {}

std::shared_ptr<RecordingUrlLauncher> RecordingUrlLauncher::from_environment() {
  const char* log = std::getenv(kOpenerLogVariable);
  // An unset variable becomes an empty path, with which launch() succeeds and records nothing.
  return std::make_shared<RecordingUrlLauncher>(log ? log : "");
}

bool RecordingUrlLauncher::system_launch_asked() {
  const char* launch = std::getenv(kOpenerLaunchVariable);
  return launch != nullptr && std::string_view(launch) == "system";
}

Result<void> RecordingUrlLauncher::launch(const std::string& url) {
  if (log_.empty()) return {};
  // Keeps the lines of simultaneous launches through this object from mixing.
  std::lock_guard lock(mutex_);
  std::ofstream out(log_, std::ios::app | std::ios::binary);
  out << url << '\n';
  if (!out) return make_error("cannot record the opened url in " + log_.string());
  return {};
}

}  // namespace vyr::shell
