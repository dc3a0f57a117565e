#include "shell/core/user_environment.hpp"

#include <string_view>

extern char** environ;

namespace vyr::shell {

namespace {

struct Snapshot {
  Snapshot() {
    for (char** entry = environ; entry && *entry; ++entry) {
      // The desktop's start-up token is for this program's first window: the toolkit takes it
      // and removes it from our environment, and a program we start must not claim it again.
      if (std::string_view(*entry).starts_with("DESKTOP_STARTUP_ID=")) continue;
      entries.emplace_back(*entry);
    }
    for (std::string& entry : entries) block.push_back(entry.data());
    block.push_back(nullptr);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  std::vector<std::string> entries;
  std::vector<char*> block;  // points into `entries`
};

const Snapshot& snapshot() {
  static const Snapshot taken;
  return taken;
}

}  // namespace

const std::vector<std::string>& user_environment() { return snapshot().entries; }

char* const* user_environment_block() { return snapshot().block.data(); }

}  // namespace vyr::shell
