/*
 * Implements windows and a main loop in memory, so that a test thread decides when posted work
 * runs. Code under test calls post from whichever thread it is on, and the work waits in a queue
 * until pump_until takes it out and runs it on the caller's thread. Created windows are stored by
 * label and shared with the caller, so a test inspects the same object the program changes. The
 * backend and each window have their own mutex.
 */
#include "fake_backend.hpp"

#include <chrono>

namespace vyr::app::testing {

FakeWindow::FakeWindow(shell::WindowOptions options) : options_(std::move(options)) {}

int FakeWindow::close_requests() const {
  std::lock_guard lock(mutex_);
  return close_requests_;
}

std::optional<shell::PhysicalPosition> FakeWindow::moved_to() const {
  std::lock_guard lock(mutex_);
  return moved_to_;
}

shell::Result<std::string> FakeWindow::title() const {
  std::lock_guard lock(mutex_);
  return options_.title;
}

shell::Result<void> FakeWindow::set_title(const std::string& title) {
  std::lock_guard lock(mutex_);
  options_.title = title;
  return {};
}

shell::Result<shell::PhysicalPosition> FakeWindow::outer_position() const {
  std::lock_guard lock(mutex_);
  // Before the first successful move this gives a default-constructed position, while moved_to()
  // stays empty.
  return moved_to_.value_or(shell::PhysicalPosition{});
}

shell::Result<shell::PhysicalPosition> FakeWindow::inner_position() const { return outer_position(); }

shell::Result<shell::PhysicalSize> FakeWindow::outer_size() const { return inner_size(); }

shell::Result<shell::PhysicalSize> FakeWindow::inner_size() const {
  std::lock_guard lock(mutex_);
  // The casts drop any fraction, and no scaling is needed because scale_factor() is 1.0.
  return shell::PhysicalSize{static_cast<std::uint32_t>(options_.inner_size.width),
                             static_cast<std::uint32_t>(options_.inner_size.height)};
}

shell::Result<void> FakeWindow::set_outer_position(shell::PhysicalPosition position) {
  std::lock_guard lock(mutex_);
  // A refused move returns before the assignment, so moved_to() keeps its earlier value.
  if (fail_moves_) return shell::make_error("the window cannot be moved");
  moved_to_ = position;
  return {};
}

shell::Result<void> FakeWindow::set_inner_size(shell::LogicalSize size) {
  std::lock_guard lock(mutex_);
  options_.inner_size = size;
  return {};
}

shell::Result<void> FakeWindow::request_close() {
  std::lock_guard lock(mutex_);
  // A request is only counted; is_closed() turns true through destroy() alone.
  ++close_requests_;
  return {};
}

shell::Result<void> FakeWindow::destroy() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  return {};
}

bool FakeWindow::is_closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

FakeBackend::FakeBackend() : main_thread_(std::this_thread::get_id()) {}

shell::Result<void> FakeBackend::init(shell::BackendHost& host, const shell::BackendSettings&) {
  host_ = &host;
  return {};
}

shell::Result<std::shared_ptr<shell::Window>> FakeBackend::create_window(
    const shell::WindowOptions& options) {
  std::lock_guard lock(mutex_);
  if (creation_error_) return shell::make_error(*creation_error_);
  auto window = std::make_shared<FakeWindow>(options);
  if (fail_moves_) window->fail_moves();
  // The map and the caller share one window. Reusing a label replaces the earlier entry.
  windows_[options.label] = window;
  return std::shared_ptr<shell::Window>(window);
}

shell::Result<void> FakeBackend::set_app_menu(const shell::Menu& menu) {
  menu_ = menu;
  return {};
}

void FakeBackend::deliver(const std::string& window_label, const std::string& message_json) {
  std::lock_guard lock(mutex_);
  deliveries_.push_back({window_label, message_json});
}

void FakeBackend::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  posted_.notify_all();
}

bool FakeBackend::is_main_thread() const { return std::this_thread::get_id() == main_thread_; }

void FakeBackend::run() {
  // Signals readiness and returns at once; queued work still needs pump_until.
  if (host_) host_->loop_ready();
}

void FakeBackend::quit() {}

bool FakeBackend::pump_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      // Waiting in slices of at most 5 ms lets done() be asked again even when another thread
      // makes it true without posting anything. An empty queue at the 20 second deadline ends the
      // pump with false.
      if (!posted_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() +
                                                           std::chrono::milliseconds(5)),
                              [&] { return !queue_.empty(); })) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        continue;
      }
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // The lock is released before the work runs, because the work may itself call post, deliver or
    // create_window, which take the same non-recursive mutex.
    work();
  }
  return true;
}

std::vector<Delivery> FakeBackend::deliveries() const {
  std::lock_guard lock(mutex_);
  return deliveries_;
}

std::shared_ptr<FakeWindow> FakeBackend::window(const std::string& label) const {
  std::lock_guard lock(mutex_);
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second;
}

}  // namespace vyr::app::testing
