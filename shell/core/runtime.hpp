#pragma once
// The running application behind AppHandle: state registry, windows, plugins, events, the
// bridge's routing, the task pool. The backend calls it on the main thread (BackendHost).
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "shell/core/app_handle.hpp"
#include "shell/core/backend.hpp"
#include "shell/core/callbacks.hpp"
#include "shell/core/event_hub.hpp"
#include "shell/core/plugin.hpp"
#include "shell/core/task_pool.hpp"

namespace vyr::shell {

struct RuntimeOptions {
  SetupHook setup;
  InvokeHandler invoke;
  bool automation = false;
  unsigned workers = 0;
  std::string invoke_key;  // empty: a fresh random key
};

class Runtime final : public BackendHost, public std::enable_shared_from_this<Runtime> {
 public:
  Runtime(ShellContext context, std::unique_ptr<Backend> backend, RuntimeOptions options);
  ~Runtime() override;

  // The build: backend init, then every plugin's setup in order. Call once, on the main thread.
  Result<void> start(std::vector<std::unique_ptr<Plugin>> plugins);
  // Runs the loop; returns the exit code.
  int run(RunEventCallback on_event);
  bool restart_requested() const { return restart_.load(); }

  AppHandle handle() { return AppHandle(shared_from_this()); }
  const std::string& invoke_key() const { return invoke_key_; }
  EventHub& events() { return events_; }
  Backend& backend() { return *backend_; }
  const ShellContext& context() const { return context_; }
  bool automation() const { return automation_; }

  // AppHandle services.
  bool insert_state(std::type_index type, std::shared_ptr<void> value);
  void* find_state(std::type_index type) const;
  void spawn(std::function<void()> task);
  void spawn_network(std::function<void()> task);
  void run_on_main(std::function<void()> work);
  Result<void> emit(const std::string& event, const Json& payload, const EventTarget* target);
  std::shared_ptr<Window> window(const std::string& label) const;
  std::vector<std::string> window_labels() const;
  Result<std::shared_ptr<Window>> create_window(const WindowOptions& options);
  Result<void> set_menu(const Menu& menu);
  void set_menu_handler(MenuHandler handler);
  Result<void> add_plugin(std::unique_ptr<Plugin> plugin);
  Plugin* plugin(const std::string& name) const;
  void exit(int code);
  void restart();

  // BackendHost.
  void loop_ready() override;
  void window_event(const WindowEvent& event) override;
  void page_message(const PageMessage& message) override;
  void page_started(const std::string& window_label) override;
  void menu_event(const std::string& id) override;
  void file_drop(const std::string& window_label,
                 const std::vector<std::filesystem::path>& paths) override;
  bool ask_to_leave(const std::string& window_label, std::function<void(bool leave)> answer) override;
  AssetResponse serve_asset(std::string_view request_path) override;
  std::string page_script(const std::string& window_label) override;

 private:
  Result<std::shared_ptr<Window>> create_window_here(const WindowOptions& options);
  void dispatch(const RunEvent& event);
  void route(const Invocation& call, const CallVerdict& verdict);
  void deliver(const std::string& window_label, std::string message);
  std::vector<std::shared_ptr<Plugin>> plugins_snapshot() const;
  // A task spawned while a call is being dispatched serves that call: if it throws, the call
  // is rejected instead of staying pending.
  std::function<void()> answering_on_throw(std::function<void()> task) const;
  Responder responder_for(const std::string& window_label, std::uint64_t id,
                          std::function<void(const std::string&)> reply);

  ShellContext context_;
  std::unique_ptr<Backend> backend_;
  SetupHook setup_;
  InvokeHandler invoke_;
  RunEventCallback on_event_;
  MenuHandler menu_handler_;
  bool automation_;
  std::string invoke_key_;

  mutable std::mutex states_mutex_;
  std::map<std::type_index, std::shared_ptr<void>> states_;

  mutable std::mutex windows_mutex_;
  std::map<std::string, std::shared_ptr<Window>> windows_;

  mutable std::mutex plugins_mutex_;
  std::vector<std::shared_ptr<Plugin>> plugins_;

  EventHub events_;
  std::atomic<int> exit_code_{0};
  std::atomic<bool> exiting_{false};
  std::atomic<bool> restart_{false};
  // Last members: joined before the rest goes.
  std::unique_ptr<TaskPool> network_tasks_;
  std::unique_ptr<TaskPool> tasks_;
};

// 32 random bytes as 64 lower-case hex digits.
std::string make_invoke_key();
// A page is the program's own when its URL is under the asset scheme and host.
bool is_local_page_url(std::string_view url);

}  // namespace vyr::shell
