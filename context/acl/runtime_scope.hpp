#pragma once
// Paths the user granted during the run (dialog picks, drops). Shared by every window, only
// grows, safe to use from any thread.
//
// A pick is granted as the place it led to when it was picked: the path is resolved then (links
// followed; for a name that does not exist yet, its folder resolved and the name), and the grant
// holds that form alone. A link planted later at the name, or on the way to it, leads a request
// elsewhere, where no grant of the pick reaches.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace vyr::context {

class RuntimeScope {
 public:
  // A picked or dropped file, or a save target: that place exactly, glob characters literal.
  // Nothing for a path that does not resolve (relative, a link loop): no request could match it.
  void allow_file(const std::filesystem::path& path);
  // A picked folder: the folder itself plus its direct entries, or everything below it.
  void allow_directory(const std::filesystem::path& path, bool recursive);
  // A pattern matched as written against the resolved form of each request.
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
