#pragma once
// The program's callbacks on the real shell core with the shell's fake backend: the program's
// own configuration (the window `main`), the loop made ready by hand.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "lib/setup_app.hpp"
#include "shell/core/app_builder.hpp"
#include "tests/shell/core/fake_backend.hpp"

namespace vyr::app::testing {

// The answer of one bridge call, filled from whichever thread answers it.
class AnswerSlot {
 public:
  shell::Responder responder();
  bool ready() const;
  std::optional<shell::InvokeAnswer> get() const;

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::optional<shell::InvokeAnswer> answer;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

// What a call answered: {ok, payload} as the page would see it.
struct Answer {
  bool ok = false;
  shell::Json payload;
};

struct DeliveredEvent {
  std::string name;
  shell::Json payload;
  bool operator==(const DeliveredEvent&) const = default;
};

// Setup services that touch nothing outside the process: no further facilities, no start-up
// links, an update task that does nothing.
SetupServices quiet_setup_services();

class TestApp {
 public:
  // `setup` runs as the setup hook when the loop is made ready.
  explicit TestApp(shell::SetupHook setup = [](shell::AppHandle& app) {
    return setup_app_with(app, quiet_setup_services());
  });

  // Waits until the tasks still queued let go of the application, so that no worker is still
  // starting when the test process ends (the leak check would take its half-made thread for a leak).
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  shell::AppHandle& app() { return *handle_; }

  // Runs posted main-loop work on this thread until `done` holds.
  bool pump_until(const std::function<bool()>& done);
  // A window as the fake backend made it; null when none has that label.
  std::shared_ptr<shell::testing::FakeWindow> window(const std::string& label) const;
  // The menu installed for the application, if any.
  const shell::Menu* menu() const;
  // A click on (or accelerator of) the menu item `id`.
  void click(const std::string& id);

  // Calls an own command from `window` and waits (pumping the main loop) for its answer.
  Answer invoke(const std::string& window, const std::string& command,
                shell::InvokeBody body = shell::Json::object());
  // Whether the dispatcher knew the command (answer not awaited).
  bool dispatch(const std::string& window, const std::string& command,
                shell::InvokeBody body = shell::Json::object());

  // A page listener in `window` for `event`, addressed to that window only.
  void listen_in(const std::string& window, const std::string& event);
  // The events delivered to `window`'s page so far.
  std::vector<DeliveredEvent> events_delivered_to(const std::string& window) const;

  // A further window, as `open_new_window` would create it.
  void open_window(const std::string& label);

 private:
  std::shared_ptr<shell::testing::FakeBackend::Record> record_;
  std::optional<shell::App> built_;
  shell::AppHandle* handle_ = nullptr;
};

}  // namespace vyr::app::testing
