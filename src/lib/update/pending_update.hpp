#pragma once

#include "shell/facilities/updater/updater.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vyr::app {

// A verified package waiting to be installed, with the update it belongs to.
struct DownloadedUpdate {
  shell::updater::Update update;
  std::vector<std::uint8_t> package;
};

// App-wide state: the last downloaded update, or none. Each call locks for exactly one
// operation and does nothing else while locked.
class PendingUpdate {
 public:
  // Drops a pair that was there.
  void replace(DownloadedUpdate downloaded) {
    std::lock_guard lock(mutex_);
    value_ = std::move(downloaded);
  }
  // Leaves none behind.
  std::optional<DownloadedUpdate> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(value_, std::nullopt);
  }
  // A copy of the pending version, for inspection.
  std::optional<std::string> pending_version() const {
    std::lock_guard lock(mutex_);
    if (!value_) return std::nullopt;
    return value_->update.version;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<DownloadedUpdate> value_;
};

}  // namespace vyr::app
