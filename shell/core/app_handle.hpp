#pragma once
// The running application as plugins, commands and tasks see it. A cheap, copyable handle:
// capture it by value in worker tasks. Unless a call says otherwise it may be made from any
// thread; work that needs the toolkit is posted to the main loop (and awaited where it has a
// result).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "shell/core/fatal.hpp"
#include "shell/core/events.hpp"
#include "shell/core/invocation.hpp"
#include "shell/core/menu.hpp"
#include "shell/core/result.hpp"
#include "shell/core/shell_context.hpp"
#include "shell/core/window.hpp"

namespace vyr::shell {

class Plugin;
class AppHandle;
class Runtime;

// "vyr::app::LastFocused" rather than the mangled name.
std::string readable_type_name(const std::type_info& type);

using MenuHandler = std::function<void(AppHandle&, const MenuEvent&)>;

class AppHandle {
 public:
  explicit AppHandle(std::shared_ptr<Runtime> runtime);

  // --- app-wide states, one value per type. The value lives until the process ends; guard
  // its contents with a mutex of its own.
  template <class T, class... Args>
  bool register_state(Args&&... args) {
    return insert_state(typeid(T), std::make_shared<T>(std::forward<Args>(args)...));
  }
  // Null when no state of this type was registered.
  template <class T>
  T* get_state() const {
    return static_cast<T*>(find_state(typeid(T)));
  }
  // The fatal error for a state that was never registered, naming the caller's location.
  template <class T>
  T& require_state(std::source_location where = std::source_location::current()) const {
    if (T* state = get_state<T>()) return *state;
    fatal("state " + readable_type_name(typeid(T)) + " was never registered", where);
  }

  // --- tasks on the worker pool (detached). A task spawned while a call is dispatched serves
  // that call: when it throws, the call is rejected with "<command> failed: <reason>".
  void spawn_task(std::function<void()> task) const;
  // The same on threads of their own, for network work without a time limit, so that a host
  // that stalls never delays the tasks that serve documents and windows.
  void spawn_network_task(std::function<void()> task) const;
  // Runs `work` on the main loop (at once when already there).
  void run_on_main(std::function<void()> work) const;
  bool is_main_thread() const;

  // --- events to pages.
  Result<void> emit_to_window(const std::string& label, const std::string& event,
                              const Json& payload) const;
  Result<void> emit_to_all(const std::string& event, const Json& payload) const;
  Result<void> emit_to(const EventTarget& target, const std::string& event,
                       const Json& payload) const;

  // --- windows.
  std::shared_ptr<Window> get_window(const std::string& label) const;
  std::vector<std::string> window_labels() const;
  // Creates a window with its web view. From a worker thread the creation is posted to the
  // main loop and awaited. Fails when the label is taken or the toolkit refuses.
  Result<std::shared_ptr<Window>> create_window(const WindowOptions& options) const;
  Result<void> request_close(const std::string& label) const;

  // --- menu (main thread).
  Result<void> set_app_menu(const Menu& menu) const;
  void register_menu_handler(MenuHandler handler) const;

  // --- plugins (main thread). A plugin whose name is registered already is replaced.
  Result<void> add_plugin(std::unique_ptr<Plugin> plugin) const;
  Plugin* find_plugin(const std::string& name) const;

  // --- context.
  const ShellConfig& config() const;
  const ShellContext& shell_context() const;
  // The full application context; null only in unit tests.
  const context::AppContext* app_context() const;
  // True only when the program was started in automation mode (end-to-end tests).
  bool automation_enabled() const;

  // --- ending. The loop ends and the process exits with `code`; `restart` starts the program
  // again with the same arguments first.
  void exit(int code) const;
  void restart() const;

  Runtime& runtime() const { return *runtime_; }

 private:
  bool insert_state(std::type_index type, std::shared_ptr<void> value) const;
  void* find_state(std::type_index type) const;

  std::shared_ptr<Runtime> runtime_;
};

}  // namespace vyr::shell
