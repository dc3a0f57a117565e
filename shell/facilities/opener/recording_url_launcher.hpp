#pragma once
// Automation mode: URLs are appended, one a line, to the file named by VYR_OPENER_LOG (when set)
// instead of starting a browser under the tests; with VYR_OPENER_LAUNCH=system the system's
// handler is started as without automation (a test that provides that handler itself).
#include <filesystem>
#include <mutex>

#include "url_launcher.hpp"

namespace vyr::shell {

inline constexpr const char* kOpenerLogVariable = "VYR_OPENER_LOG";
inline constexpr const char* kOpenerLaunchVariable = "VYR_OPENER_LAUNCH";

class RecordingUrlLauncher final : public UrlLauncher {
 public:
  explicit RecordingUrlLauncher(std::filesystem::path log);
  static std::shared_ptr<RecordingUrlLauncher> from_environment();
  static bool system_launch_asked();
  Result<void> launch(const std::string& url) override;

 private:
  std::filesystem::path log_;
  std::mutex mutex_;
};

}  // namespace vyr::shell
