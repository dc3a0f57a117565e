#pragma once
// Paths the user granted during the run (dialog picks, drops). Shared by every window, only
// grows, safe to use from any thread.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace vyr::context {

class RuntimeScope {
 public:
  // A picked or dropped file, or a save target: that path exactly, glob characters literal.
  void allow_file(const std::filesystem::path& path);
  // A picked folder: the folder itself plus its direct entries, or everything below it.
  void allow_directory(const std::filesystem::path& path, bool recursive);
  void allow_pattern(std::string pattern);
  void forbid_pattern(std::string pattern);

  std::vector<std::string> allowed_patterns() const;
  std::vector<std::string> forbidden_patterns() const;

 private:
  mutable std::mutex allow_mutex_;
  std::vector<std::string> allow_;
  mutable std::mutex deny_mutex_;
  std::vector<std::string> deny_;
};

}  // namespace vyr::context
