/*
 * Lets the runtime run inside a test process by keeping in memory what a real backend would hand
 * to the platform. The runtime creates windows, delivers messages and posts work through the
 * backend, and all of it lands in a `Record` that the test also owns. `init` puts the host into
 * that record, through which the test can play the platform's part. Posted work runs only while
 * somebody pumps, either the test or `run`. The record's mutex covers the work queue and the
 * deliveries; the windows, the menu and the prepared failure are used without it.
 */
#pragma once
// A backend without a display: windows are records, posted work waits in a queue that the
// test pumps on its own (main) thread, and everything sent to pages is recorded.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "shell/core/backend.hpp"

namespace vyr::shell::testing {

// Setters for title, position, size and maximizing change what the getters return. `show`,
// `minimize` and `set_focus` merely succeed, so `is_focused` stays false even after `set_focus`.
class FakeWindow final : public Window {
 public:
  // `title_` copies from `options_`, which works because `options_` is declared first and so is
  // initialized first.
  explicit FakeWindow(WindowOptions options) : options_(std::move(options)), title_(options_.title) {}
  const std::string& label() const override { return options_.label; }
  Result<std::string> title() const override { return title_; }
  Result<void> set_title(const std::string& title) override { title_ = title; return {}; }
  Result<PhysicalPosition> outer_position() const override { return position_; }
  Result<PhysicalPosition> inner_position() const override { return position_; }
  Result<PhysicalSize> outer_size() const override { return size(); }
  Result<PhysicalSize> inner_size() const override { return size(); }
  Result<double> scale_factor() const override { return 1.0; }
  Result<std::vector<PhysicalRect>> work_areas() const override {
    return std::vector<PhysicalRect>{{{0, 0}, {1920, 1080}}};
  }
  Result<void> set_outer_position(PhysicalPosition position) override { position_ = position; return {}; }
  Result<void> set_inner_size(LogicalSize size) override { options_.inner_size = size; return {}; }
  Result<bool> is_focused() const override { return false; }
  Result<bool> is_maximized() const override { return maximized_; }
  Result<bool> is_minimized() const override { return false; }
  Result<bool> is_fullscreen() const override { return false; }
  Result<bool> is_visible() const override { return true; }
  Result<bool> is_resizable() const override { return options_.resizable; }
  Result<bool> is_decorated() const override { return true; }
  Result<void> maximize() override { maximized_ = true; return {}; }
  Result<void> unmaximize() override { maximized_ = false; return {}; }
  Result<void> minimize() override { return {}; }
  Result<void> show() override { return {}; }
  Result<void> set_focus() override { return {}; }
  // Only counts the request; the window is closed once `destroy` is called.
  Result<void> request_close() override { ++close_requests; return {}; }
  Result<void> destroy() override { closed_ = true; return {}; }
  bool is_closed() const override { return closed_; }

  const WindowOptions& options() const { return options_; }
  int close_requests = 0;

 private:
  // With a scale factor of 1.0, logical and physical sizes are the same number, so a cast is
  // enough.
  PhysicalSize size() const {
    return {static_cast<std::uint32_t>(options_.inner_size.width),
            static_cast<std::uint32_t>(options_.inner_size.height)};
  }
  WindowOptions options_;
  std::string title_;
  PhysicalPosition position_{};
  bool maximized_ = false;
  bool closed_ = false;
};

struct Delivery {
  std::string window_label;
  std::string message;
  std::thread::id thread;  // the one that handed it to the page
};

class FakeBackend final : public Backend {
 public:
  // Shared with the test so it can look inside after the runtime took the backend.
  struct Record {
    // Not owned, and null until `init` has run.
    BackendHost* host = nullptr;
    // Whichever thread creates the record counts as the main thread, so create it on the thread
    // that will pump.
    std::thread::id main_thread = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> posted;
    std::vector<Delivery> deliveries;
    std::map<std::string, std::shared_ptr<FakeWindow>> windows;
    std::optional<Menu> menu;
    std::optional<std::string> fail_next_window;  // the next creation fails with this text
    std::atomic<bool> quit = false;
  };

  explicit FakeBackend(std::shared_ptr<Record> record) : record_(std::move(record)) {}

  Result<void> init(BackendHost& host, const BackendSettings&) override {
    record_->host = &host;
    return {};
  }
  Result<std::shared_ptr<Window>> create_window(const WindowOptions& options) override {
    // The text is used up by one failure, so the creation after it succeeds again.
    if (record_->fail_next_window) {
      std::string text = *record_->fail_next_window;
      record_->fail_next_window.reset();
      return make_error(text);
    }
    auto window = std::make_shared<FakeWindow>(options);
    // Shared ownership lets the test inspect a window the runtime has already let go. A second
    // window with the same label replaces the entry.
    record_->windows[options.label] = window;
    return std::shared_ptr<Window>(window);
  }
  Result<void> set_app_menu(const Menu& menu) override {
    record_->menu = menu;
    return {};
  }
  void deliver(const std::string& label, const std::string& message) override {
    std::lock_guard lock(record_->mutex);
    record_->deliveries.push_back({label, message, std::this_thread::get_id()});
  }
  void post(std::function<void()> work) override {
    std::lock_guard lock(record_->mutex);
    record_->posted.push_back(std::move(work));
    record_->changed.notify_all();
  }
  bool is_main_thread() const override { return std::this_thread::get_id() == record_->main_thread; }
  // Pumps with the default limit, so it also returns without `quit` once 5 seconds have passed and
  // no work is waiting.
  void run() override {
    record_->host->loop_ready();
    pump_until(*record_, [this] { return record_->quit.load(); });
  }
  // Wakes nobody; the pump notices the flag when its short wait ends.
  void quit() override { record_->quit = true; }

  // Runs posted work on the calling (main) thread until `done` holds or the time is up.
  // `done` is called without the record's lock held.
  static bool pump_until(Record& record, const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // Checked before any work is taken: if `done` already holds, posted work stays in the queue.
    while (!done()) {
      std::function<void()> work;
      {
        std::unique_lock lock(record.mutex);
        // The wait is capped at 5 ms because `done` may come true without anything being posted.
        record.changed.wait_for(lock, std::chrono::milliseconds(5), [&] { return !record.posted.empty(); });
        if (!record.posted.empty()) {
          // Taken out under the lock but run after it is released, since the work may itself call
          // `post` or `deliver`, which lock the same mutex.
          work = std::move(record.posted.front());
          record.posted.pop_front();
        }
      }
      // The time is looked at only when the queue gave nothing, so waiting work still runs past
      // the limit.
      if (work) work();
      else if (std::chrono::steady_clock::now() >= until) return done();
    }
    return true;
  }

 private:
  std::shared_ptr<Record> record_;
};

}  // namespace vyr::shell::testing
