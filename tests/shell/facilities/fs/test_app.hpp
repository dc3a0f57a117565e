/*
 * make_test_app puts plugins into an App over a FakeBackend, json_call and raw_call build calls
 * for them, and an Answer receives the reply. There is no event loop: work posted to the main
 * thread stays queued until the test calls drain. Answer::wait does not run that queue, so a reply
 * that depends on posted work needs a drain before the wait. An Answer must outlive the call it
 * was given to.
 */
#pragma once
// A headless application for facility tests: a backend whose windows are plain values and
// whose main thread is the test's thread, and calls answered into a waitable slot.
#include <condition_variable>
#include <deque>
#include <map>
#include <optional>
#include <mutex>
#include <thread>

#include "shell/core/app_builder.hpp"

namespace vyr::shell::testing {

// Setters store into the public fields that the getters read, so a test can also set up or inspect
// a state directly. There is no frame: outer and inner values are the same.
class FakeWindow final : public Window {
 public:
  explicit FakeWindow(const WindowOptions& options) : label_(options.label), title_(options.title) {
    // The scale is still 1.0 here, so logical and physical sizes agree; the casts cut off
    // fractions.
    size_ = {static_cast<std::uint32_t>(options.inner_size.width), static_cast<std::uint32_t>(options.inner_size.height)};
    if (options.position) position_ = *options.position;
  }

  const std::string& label() const override { return label_; }
  Result<std::string> title() const override { return title_; }
  // The comma assigns first and then yields an empty Result, which means success. The other
  // one-line setters work the same way.
  Result<void> set_title(const std::string& title) override { return title_ = title, Result<void>(); }
  Result<PhysicalPosition> outer_position() const override { return position_; }
  Result<PhysicalPosition> inner_position() const override { return position_; }
  Result<PhysicalSize> outer_size() const override { return size_; }
  Result<PhysicalSize> inner_size() const override { return size_; }
  Result<double> scale_factor() const override { return scale_; }
  Result<std::vector<PhysicalRect>> work_areas() const override { return work_areas_; }
  Result<void> set_outer_position(PhysicalPosition position) override { return position_ = position, Result<void>(); }
  Result<void> set_inner_size(LogicalSize size) override {
    // Converts to physical pixels and cuts off fractions: 800 by 600 at a scale of 1.5 is stored
    // as 1200 by 900.
    size_ = {static_cast<std::uint32_t>(size.width * scale_), static_cast<std::uint32_t>(size.height * scale_)};
    return {};
  }
  Result<bool> is_focused() const override { return false; }
  Result<bool> is_maximized() const override { return maximized_; }
  Result<bool> is_minimized() const override { return minimized_; }
  Result<bool> is_fullscreen() const override { return false; }
  Result<bool> is_visible() const override { return true; }
  Result<bool> is_resizable() const override { return true; }
  Result<bool> is_decorated() const override { return true; }
  Result<void> maximize() override { return maximized_ = true, Result<void>(); }
  Result<void> unmaximize() override { return maximized_ = false, Result<void>(); }
  // Neither show nor unmaximize takes this back; a test that needs the window restored must reset
  // minimized_ itself.
  Result<void> minimize() override { return minimized_ = true, Result<void>(); }
  Result<void> show() override { return {}; }
  Result<void> set_focus() override { return {}; }
  Result<void> request_close() override { return {}; }
  // Only marks the window as closed; it stays in the backend's map, where a test can still look at
  // it.
  Result<void> destroy() override { return closed_ = true, Result<void>(); }
  bool is_closed() const override { return closed_; }

  std::string label_, title_;
  PhysicalPosition position_{};
  PhysicalSize size_{};
  double scale_ = 1.0;
  std::vector<PhysicalRect> work_areas_{{{0, 0}, {3840, 2160}}};
  bool maximized_ = false, minimized_ = false, closed_ = false;
};

class FakeBackend final : public Backend {
 public:
  // Keeps the host so that tests can play the platform's part and report events through it, such
  // as file drops. It is null until init has run.
  Result<void> init(BackendHost& host, const BackendSettings&) override { return host_ = &host, Result<void>(); }
  Result<std::shared_ptr<Window>> create_window(const WindowOptions& options) override {
    auto window = std::make_shared<FakeWindow>(options);
    if (work_areas) window->work_areas_ = *work_areas;
    // The map shares ownership with the caller, and a second window with the same label replaces
    // the first one in it.
    windows[options.label] = window;
    return std::shared_ptr<Window>(window);
  }
  Result<void> set_app_menu(const Menu&) override { return {}; }
  void deliver(const std::string&, const std::string&) override {}
  // May be called from any thread; the work is queued, not run.
  void post(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
  }
  bool is_main_thread() const override { return std::this_thread::get_id() == main_; }
  void run() override {}
  void quit() override {}

  // Runs what worker threads posted to the main loop.
  void drain() {
    for (;;) {
      std::function<void()> work;
      {
        // The lock is released before the work runs, because work that posts again would otherwise
        // deadlock on this mutex. What it posts is run by the same drain.
        std::lock_guard lock(mutex_);
        if (posted_.empty()) return;
        work = std::move(posted_.front());
        posted_.pop_front();
      }
      work();
    }
  }

  BackendHost* host_ = nullptr;
  std::map<std::string, std::shared_ptr<FakeWindow>> windows;
  std::optional<std::vector<PhysicalRect>> work_areas;  // the screens of windows made from now on

 private:
  // The thread that constructs the backend counts as the main thread, so make_test_app belongs on
  // the test's own thread.
  std::thread::id main_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
};

// One call's answer, filled from whichever thread answers.
class Answer {
 public:
  // The returned function holds a pointer to this object, which must stay alive until the answer
  // has come.
  Responder responder() {
    return [this](InvokeAnswer answer) {
      std::lock_guard lock(mutex_);
      answer_ = std::move(answer);
      // Notifying under the lock keeps wait from returning, and its caller from destroying the
      // Answer, before the notification is done.
      ready_.notify_all();
    };
  }
  InvokeAnswer wait() {
    std::unique_lock lock(mutex_);
    // The condition also covers an answer that came before the wait. There is no timeout, so a
    // call left unanswered blocks the test. The answer is copied out, so waiting again gives it
    // once more.
    ready_.wait(lock, [&] { return answer_.has_value(); });
    return *answer_;
  }
  bool answered() {
    std::lock_guard lock(mutex_);
    return answer_.has_value();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<InvokeAnswer> answer_;
};

// The backend pointer is borrowed, as the backend itself is handed over to the application. handle
// needs app to be filled, which make_test_app does.
struct TestApp {
  FakeBackend* backend = nullptr;
  std::optional<App> app;

  AppHandle& handle() { return app->handle(); }
};

inline TestApp make_test_app(std::vector<std::unique_ptr<Plugin>> plugins, bool automation = false,
                             Json plugin_config = Json::object()) {
  auto backend = std::make_unique<FakeBackend>();
  TestApp test;
  // The pointer is taken before build receives the backend, since the unique_ptr is empty after
  // that move.
  test.backend = backend.get();
  AppBuilder builder;
  for (auto& plugin : plugins) builder.plugin(std::move(plugin));
  builder.automation(automation).worker_threads(2);
  ShellContext context;
  context.config.identifier = "studio.vyr.test";
  context.config.plugins = std::move(plugin_config);
  auto built = builder.build(std::move(context), std::move(backend));
  // A failed build ends the test with the builder's message instead of leaving an empty app
  // behind.
  if (!built) throw std::runtime_error(built.error());
  test.app.emplace(std::move(built.value()));
  return test;
}

inline Invocation json_call(std::string command, std::string window, Json args, Answer& answer) {
  return Invocation(std::move(command), window, window, InvokeBody(std::move(args)), {}, answer.responder());
}

// The string is copied byte by byte, so NULs and bytes that are no UTF-8 arrive unchanged in the
// body.
inline Invocation raw_call(std::string command, std::string window, std::string bytes, Headers headers, Answer& answer) {
  return Invocation(std::move(command), window, window, InvokeBody(Bytes(bytes.begin(), bytes.end())),
                    std::move(headers), answer.responder());
}

}  // namespace vyr::shell::testing
