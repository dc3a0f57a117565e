#pragma once

#include "shell/core/backend.hpp"

#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vyr::test {

// A backend without a toolkit: posted work runs at once (serialised), messages to pages are
// recorded, and a quit is remembered. The constructing thread counts as the main thread.
class RecordingBackend final : public shell::Backend {
 public:
  struct Shared {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> delivered;  // window label, message
    int quits = 0;
  };

  explicit RecordingBackend(std::shared_ptr<Shared> shared);

  shell::Result<void> init(shell::BackendHost& host, const shell::BackendSettings& settings) override;
  shell::Result<std::shared_ptr<shell::Window>> create_window(const shell::WindowOptions& options) override;
  shell::Result<void> set_app_menu(const shell::Menu& menu) override;
  void deliver(const std::string& window_label, const std::string& message_json) override;
  void post(std::function<void()> work) override;
  bool is_main_thread() const override;
  void run() override;
  void quit() override;

 private:
  std::shared_ptr<Shared> shared_;
  std::recursive_mutex post_mutex_;
  std::thread::id main_ = std::this_thread::get_id();
};

}  // namespace vyr::test
