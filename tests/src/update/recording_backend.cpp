/*
 * Records page messages and quit requests in a Shared object that the test holds too, and refuses
 * to create windows.
 */
#include "recording_backend.hpp"

namespace vyr::test {

RecordingBackend::RecordingBackend(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

shell::Result<void> RecordingBackend::init(shell::BackendHost&, const shell::BackendSettings&) { return {}; }

shell::Result<std::shared_ptr<shell::Window>> RecordingBackend::create_window(const shell::WindowOptions&) {
  return shell::make_error("no windows in this backend");
}

shell::Result<void> RecordingBackend::set_app_menu(const shell::Menu&) { return {}; }

void RecordingBackend::deliver(const std::string& window_label, const std::string& message_json) {
  std::lock_guard lock(shared_->mutex);
  shared_->delivered.emplace_back(window_label, message_json);
}

void RecordingBackend::post(std::function<void()> work) {
  // The work runs on the calling thread before post returns. The mutex is recursive because work
  // may post again from inside itself; work from other threads waits its turn.
  std::lock_guard lock(post_mutex_);
  work();
}

bool RecordingBackend::is_main_thread() const { return std::this_thread::get_id() == main_; }

void RecordingBackend::run() {}

void RecordingBackend::quit() {
  std::lock_guard lock(shared_->mutex);
  ++shared_->quits;
}

}  // namespace vyr::test
