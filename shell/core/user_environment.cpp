#include "shell/core/user_environment.hpp"

extern char** environ;

namespace vyr::shell {

namespace {

struct Snapshot {
  Snapshot() {
    for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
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
