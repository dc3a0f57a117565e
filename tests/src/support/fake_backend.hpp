/*
 * Declares a window and a backend that record what the program does to them. The host arrives
 * through init, run tells it that the loop is ready, and pump_until then drives whatever was
 * posted. Failure switches on the backend make later window creation or window moves return
 * errors, so error paths can be exercised without a real toolkit.
 */
#pragma once
// A toolkit-free backend for driving the program's callbacks and commands through the real
// shell core: windows are plain records, deliveries to pages are kept for inspection, and work
// posted to the "main loop" runs when the test pumps it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/core/backend.hpp"

namespace vyr::app::testing {

// Keeps title and size inside its options, so setters change what the getters report. The state
// queries such as is_visible give fixed answers.
class FakeWindow final : public shell::Window {
 public:
  explicit FakeWindow(shell::WindowOptions options);

  const std::string& label() const override { return options_.label; }
  // Gives a reference to the live options without locking, so later set_title and set_inner_size
  // calls show through it. Read it only while no other thread changes the window.
  const shell::WindowOptions& options() const { return options_; }
  int close_requests() const;
  std::optional<shell::PhysicalPosition> moved_to() const;
  void fail_moves() { fail_moves_ = true; }

  shell::Result<std::string> title() const override;
  shell::Result<void> set_title(const std::string& title) override;
  shell::Result<shell::PhysicalPosition> outer_position() const override;
  shell::Result<shell::PhysicalPosition> inner_position() const override;
  shell::Result<shell::PhysicalSize> outer_size() const override;
  shell::Result<shell::PhysicalSize> inner_size() const override;
  shell::Result<double> scale_factor() const override { return 1.0; }
  shell::Result<void> set_outer_position(shell::PhysicalPosition position) override;
  shell::Result<void> set_inner_size(shell::LogicalSize size) override;
  shell::Result<bool> is_focused() const override { return false; }
  shell::Result<bool> is_maximized() const override { return false; }
  shell::Result<bool> is_minimized() const override { return false; }
  shell::Result<bool> is_fullscreen() const override { return false; }
  shell::Result<bool> is_visible() const override { return true; }
  shell::Result<bool> is_resizable() const override { return true; }
  shell::Result<bool> is_decorated() const override { return true; }
  // These calls report success and change nothing, so is_maximized() is still false after
  // maximize().
  shell::Result<void> maximize() override { return {}; }
  shell::Result<void> unmaximize() override { return {}; }
  shell::Result<void> minimize() override { return {}; }
  shell::Result<void> show() override { return {}; }
  shell::Result<void> set_focus() override { return {}; }
  shell::Result<void> request_close() override;
  shell::Result<void> destroy() override;
  bool is_closed() const override;

 private:
  // Mutable so that const getters can lock it.
  mutable std::mutex mutex_;
  shell::WindowOptions options_;
  // Empty until a move succeeds, which tells "never moved" apart from "moved to the default
  // position".
  std::optional<shell::PhysicalPosition> moved_to_;
  int close_requests_ = 0;
  bool closed_ = false;
  bool fail_moves_ = false;
};

// One message to one page, kept in the order of the deliver calls.
struct Delivery {
  std::string window_label;
  std::string message_json;
};

class FakeBackend final : public shell::Backend {
 public:
  FakeBackend();

  shell::Result<void> init(shell::BackendHost& host, const shell::BackendSettings& settings) override;
  shell::Result<std::shared_ptr<shell::Window>> create_window(const shell::WindowOptions& options) override;
  shell::Result<void> set_app_menu(const shell::Menu& menu) override;
  void deliver(const std::string& window_label, const std::string& message_json) override;
  void post(std::function<void()> work) override;
  bool is_main_thread() const override;
  void run() override;
  void quit() override;

  // Runs posted work on this thread until `done` holds (or a generous limit passes).
  bool pump_until(const std::function<bool()>& done);

  shell::BackendHost* host() const { return host_; }
  std::vector<Delivery> deliveries() const;
  std::shared_ptr<FakeWindow> window(const std::string& label) const;
  // Null until a menu is installed. The pointer refers to the stored copy, which a later
  // set_app_menu overwrites.
  const shell::Menu* menu() const { return menu_ ? &*menu_ : nullptr; }
  // Window creation answers `error` from now on.
  void fail_window_creation(std::string error) { creation_error_ = std::move(error); }
  // Windows created from now on refuse to move.
  void fail_window_moves() { fail_moves_ = true; }

 private:
  // The constructing thread counts as the main thread, so construct the backend on the thread that
  // will pump.
  std::thread::id main_thread_;
  // Not owned, and null until init; run() does nothing while it is null.
  shell::BackendHost* host_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  // Work runs in the order it was posted.
  std::deque<std::function<void()>> queue_;
  std::vector<Delivery> deliveries_;
  // Entries stay after destroy(), so a test can still look up a closed window.
  std::map<std::string, std::shared_ptr<FakeWindow>> windows_;
  std::optional<shell::Menu> menu_;
  std::optional<std::string> creation_error_;
  // Applied to a window at its creation, so windows that already exist keep moving.
  bool fail_moves_ = false;
};

}  // namespace vyr::app::testing
