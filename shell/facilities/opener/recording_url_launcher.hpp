#pragma once
// Automation mode: URLs are appended, one a line, to the file named by VYR_OPENER_LOG (when set)
// instead of starting a browser under the tests.
#include <filesystem>
#include <mutex>

#include "url_launcher.hpp"

namespace vyr::shell {

inline constexpr const char* kOpenerLogVariable = "VYR_OPENER_LOG";

class RecordingUrlLauncher final : public UrlLauncher {
 public:
  explicit RecordingUrlLauncher(std::filesystem::path log);
  static std::shared_ptr<RecordingUrlLauncher> from_environment();
  Result<void> launch(const std::string& url) override;

 private:
  std::filesystem::path log_;
  std::mutex mutex_;
};

}  // namespace vyr::shell
