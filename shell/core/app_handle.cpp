/*
 * Forwards the calls that plugins, commands and tasks make to one shared Runtime. The handle holds
 * nothing but a shared pointer, so its copies act on the same application and each keeps the
 * Runtime alive. States pass through here without their static type: the templates in the header
 * pair a type key with an untyped pointer and cast it back on the way out.
 */
#include "shell/core/app_handle.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "shell/core/plugin.hpp"
#include "shell/core/runtime.hpp"

namespace vyr::shell {

std::string readable_type_name(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates its result with malloc, so it is released with free after the copy;
  // freeing null does nothing. When demangling fails, the mangled name is used.
  std::free(demangled);
  return name;
}

// The pointer is not checked, and the other members dereference it, so it must not be null.
AppHandle::AppHandle(std::shared_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}

// The key must be the type the value was created as, because get_state casts the found pointer by
// that key alone. The shared_ptr<void> still destroys the value as its real type.
bool AppHandle::insert_state(std::type_index type, std::shared_ptr<void> value) const {
  return runtime_->insert_state(type, std::move(value));
}
void* AppHandle::find_state(std::type_index type) const { return runtime_->find_state(type); }

void AppHandle::spawn_task(std::function<void()> task) const { runtime_->spawn(std::move(task)); }
void AppHandle::spawn_network_task(std::function<void()> task) const {
  runtime_->spawn_network(std::move(task));
}
void AppHandle::run_on_main(std::function<void()> work) const { runtime_->run_on_main(std::move(work)); }
bool AppHandle::is_main_thread() const { return runtime_->backend().is_main_thread(); }

Result<void> AppHandle::emit_to_window(const std::string& label, const std::string& event,
                                       const Json& payload) const {
  // A webview window target narrows the event to this label, while emit_to_all passes a null
  // target. The address is that of a local, so it is valid only during the call.
  const EventTarget target = EventTarget::webview_window(label);
  return runtime_->emit(event, payload, &target);
}
Result<void> AppHandle::emit_to_all(const std::string& event, const Json& payload) const {
  return runtime_->emit(event, payload, nullptr);
}
Result<void> AppHandle::emit_to(const EventTarget& target, const std::string& event,
                                const Json& payload) const {
  return runtime_->emit(event, payload, &target);
}

std::shared_ptr<Window> AppHandle::get_window(const std::string& label) const {
  return runtime_->window(label);
}
std::vector<std::string> AppHandle::window_labels() const { return runtime_->window_labels(); }
Result<std::shared_ptr<Window>> AppHandle::create_window(const WindowOptions& options) const {
  return runtime_->create_window(options);
}
Result<void> AppHandle::request_close(const std::string& label) const {
  // The shared pointer keeps the Window object alive during the call, even if the runtime lets go
  // of it meanwhile. An unknown label is an error, not a silent success.
  auto window = runtime_->window(label);
  if (!window) return make_error("window not found");
  return window->request_close();
}

Result<void> AppHandle::set_app_menu(const Menu& menu) const { return runtime_->set_menu(menu); }
void AppHandle::register_menu_handler(MenuHandler handler) const {
  runtime_->set_menu_handler(std::move(handler));
}

Result<void> AppHandle::add_plugin(std::unique_ptr<Plugin> plugin) const {
  return runtime_->add_plugin(std::move(plugin));
}
Plugin* AppHandle::find_plugin(const std::string& name) const { return runtime_->plugin(name); }

// This and the next accessor return references into the Runtime, so whoever stores one must also
// keep a handle.
const ShellConfig& AppHandle::config() const { return runtime_->context().config; }
const ShellContext& AppHandle::shell_context() const { return runtime_->context(); }
// A borrowed pointer: the shell context keeps ownership, so callers must not delete it.
const context::AppContext* AppHandle::app_context() const {
  return runtime_->context().app_context.get();
}
bool AppHandle::automation_enabled() const { return runtime_->automation(); }

void AppHandle::exit(int code) const { runtime_->exit(code); }
void AppHandle::restart() const { runtime_->restart(); }

}  // namespace vyr::shell
