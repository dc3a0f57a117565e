/*
 * Drives the running application from the backend's main-thread callbacks. loop_ready opens the
 * configured windows, runs setup and announces readiness; page_message parses a page's call, asks
 * the gate for a verdict and has route pass it to a plugin or the program, with the answer
 * travelling back through a Responder. Windows, plugins and states each have their own mutex, and
 * plugin callbacks run on snapshots with no lock held, so they may call back in. Work meant for
 * the main thread is posted with a weak pointer where it needs the runtime, so a queued item does
 * not prolong its life.
 */
#include "shell/core/runtime.hpp"

#include <algorithm>
#include <future>
#include <random>
#include <utility>

#include "shell/core/accelerator.hpp"
#include "shell/core/bridge_message.hpp"
#include "shell/core/command_args.hpp"
#include "shell/core/fatal.hpp"
#include "shell/core/page_script.hpp"

namespace vyr::shell {

namespace {

// The call the main thread is dispatching right now, if any.
thread_local const Invocation* dispatching = nullptr;

// Marks a call as the current one for a scope. The previous pointer is put back rather than
// cleared, so a call dispatched inside another leaves the outer one current again when it ends. It
// holds only a pointer, so the call must outlive the object.
class Dispatching {
 public:
  explicit Dispatching(const Invocation& call) : previous_(std::exchange(dispatching, &call)) {}
  ~Dispatching() { dispatching = previous_; }
  Dispatching(const Dispatching&) = delete;
  Dispatching& operator=(const Dispatching&) = delete;

 private:
  const Invocation* previous_;
};

// Parses each accelerator only to see whether it is valid and drops the result. Submenus are
// checked recursively, the first error ends the walk, and items without an accelerator pass.
Result<void> check_accelerators(const std::vector<MenuEntry>& entries) {
  for (const auto& entry : entries) {
    if (const auto* item = std::get_if<MenuItem>(&entry)) {
      if (item->accelerator) {
        auto parsed = parse_accelerator(*item->accelerator);
        if (!parsed) return make_error(parsed.error());
      }
    } else if (const auto* submenu = std::get_if<Submenu>(&entry)) {
      auto checked = check_accelerators(submenu->items);
      if (!checked) return checked;
    }
  }
  return {};
}

}  // namespace

// Eight 32-bit words give eight digits each, lowest four bits first: the word 0x1234abcd is
// written "dcba4321". The digit order does not matter, as the key is only compared as a whole.
std::string make_invoke_key() {
  std::random_device device;  // getrandom(2) on Linux
  static constexpr char digits[] = "0123456789abcdef";
  std::string key;
  key.reserve(64);
  for (int i = 0; i < 8; ++i) {
    std::uint32_t word = device();
    for (int j = 0; j < 8; ++j) {
      key.push_back(digits[word & 0xF]);
      word >>= 4;
    }
  }
  return key;
}

bool is_local_page_url(std::string_view url) {
  const std::string prefix = std::string(kAssetScheme) + "://" + std::string(kAssetHost);
  if (url.substr(0, prefix.size()) != prefix) return false;
  // The host must end right there: "vyr://localhost.evil/" is not ours.
  return url.size() == prefix.size() || url[prefix.size()] == '/' || url[prefix.size()] == '?' ||
         url[prefix.size()] == '#';
}

// Members are initialised in the order the header declares them, whatever the order here. The key
// is tested for emptiness before it is moved from, and is fixed from then on.
Runtime::Runtime(ShellContext context, std::unique_ptr<Backend> backend, RuntimeOptions options)
    : context_(std::move(context)),
      backend_(std::move(backend)),
      setup_(std::move(options.setup)),
      invoke_(std::move(options.invoke)),
      automation_(options.automation),
      invoke_key_(options.invoke_key.empty() ? make_invoke_key() : std::move(options.invoke_key)),
      network_tasks_(TaskPool::growing()),
      tasks_(std::make_unique<TaskPool>(options.workers)) {}

// Members go in reverse order of declaration: tasks_ ends first, then network_tasks_, and only
// then the events, plugins, windows, states and backend that a task still running may be using.
Runtime::~Runtime() = default;

Result<void> Runtime::start(std::vector<std::unique_ptr<Plugin>> plugins) {
  BackendSettings settings{context_.config.identifier, context_.config.product_name,
                           context_.config.version, automation_};
  // The backend comes first because a plugin's setup already receives a handle through which it
  // can reach the backend. The first failure ends the start, and the remaining plugins are not set
  // up.
  auto initialised = backend_->init(*this, settings);
  if (!initialised) return initialised;
  for (auto& plugin : plugins) {
    auto added = add_plugin(std::move(plugin));
    if (!added) return added;
  }
  return {};
}

// The callback is stored before the loop starts so that it also gets the events sent from
// loop_ready. ExitEvent goes out after the loop has ended but before the windows are dropped, so
// handlers can still look them up.
int Runtime::run(RunEventCallback on_event) {
  on_event_ = std::move(on_event);
  backend_->run();
  dispatch(ExitEvent{exit_code_.load()});
  std::vector<std::shared_ptr<Window>> windows;
  {
    // The windows are moved out under the lock and destroyed after it is released: a destroy that
    // reports back through window_event would lock this same non-recursive mutex again.
    std::lock_guard lock(windows_mutex_);
    for (auto& [label, window] : windows_) windows.push_back(window);
    windows_.clear();
  }
  for (auto& window : windows) (void)window->destroy();
  return exit_code_.load();
}

// ---- states, tasks, threads

bool Runtime::insert_state(std::type_index type, std::shared_ptr<void> value) {
  // The first value of a type stays: emplace changes nothing for a type already present and the
  // result is false. As entries are neither replaced nor removed, a pointer from find_state holds
  // for the runtime's life.
  std::lock_guard lock(states_mutex_);
  return states_.emplace(type, std::move(value)).second;
}

void* Runtime::find_state(std::type_index type) const {
  std::lock_guard lock(states_mutex_);
  auto found = states_.find(type);
  return found == states_.end() ? nullptr : found->second.get();
}

std::function<void()> Runtime::answering_on_throw(std::function<void()> task) const {
  // The marker is per thread, so only a task spawned on the main thread during route is wrapped. A
  // task spawned later from a worker finds no current call and is returned unchanged.
  if (!dispatching) return task;
  // The call is copied into the closure because route's own may be gone before the worker gets to
  // the task.
  return [call = *dispatching, task = std::move(task)] {
    try {
      task();
    } catch (const std::exception& error) {
      call.reject(call.command() + " failed: " + error.what());
    } catch (...) {
      call.reject(call.command() + " failed: an unknown error");
    }
  };
}

// Wrapping happens here, on the caller's thread; on the worker the current call could no longer be
// seen.
void Runtime::spawn(std::function<void()> task) { tasks_->spawn(answering_on_throw(std::move(task))); }

void Runtime::spawn_network(std::function<void()> task) {
  network_tasks_->spawn(answering_on_throw(std::move(task)));
}

void Runtime::run_on_main(std::function<void()> work) {
  // On the main thread the work has finished when this returns; from elsewhere it is only queued,
  // so the caller must not count on its effects yet.
  if (backend_->is_main_thread()) work();
  else backend_->post(std::move(work));
}

// ---- events

void Runtime::deliver(const std::string& window_label, std::string message) {
  if (backend_->is_main_thread()) {
    backend_->deliver(window_label, message);
    return;
  }
  std::weak_ptr<Runtime> weak = weak_from_this();
  backend_->post([weak, window_label, message = std::move(message)] {
    // If the runtime has ended before the main thread gets here, the message is dropped.
    if (auto self = weak.lock()) self->backend_->deliver(window_label, message);
  });
}

// A null target means all listeners. The name is checked before anything is sent, and having no
// listener counts as success.
Result<void> Runtime::emit(const std::string& event, const Json& payload, const EventTarget* target) {
  if (!is_valid_event_name(event)) {
    return make_error("Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  }
  const auto deliveries = target ? events_.to_target(event, *target) : events_.to_all(event);
  for (const auto& delivery : deliveries) {
    deliver(delivery.window_label, event_message(delivery, event, payload));
  }
  return {};
}

// ---- windows

std::shared_ptr<Window> Runtime::window(const std::string& label) const {
  std::lock_guard lock(windows_mutex_);
  auto found = windows_.find(label);
  // A window can be closed and still be in the map until its destroyed event erases it; lookups
  // treat it as gone already.
  if (found == windows_.end() || found->second->is_closed()) return nullptr;
  return found->second;
}

std::vector<std::string> Runtime::window_labels() const {
  std::lock_guard lock(windows_mutex_);
  std::vector<std::string> labels;
  for (const auto& [label, window] : windows_) {
    if (!window->is_closed()) labels.push_back(label);
  }
  return labels;
}

Result<std::shared_ptr<Window>> Runtime::create_window(const WindowOptions& options) {
  if (backend_->is_main_thread()) return create_window_here(options);
  // Off the main thread the caller blocks until the main loop has made the window, so it must not
  // hold anything the main thread waits for. A promise can only be moved; sharing it keeps the
  // posted closure copyable.
  auto promise = std::make_shared<std::promise<Result<std::shared_ptr<Window>>>>();
  auto future = promise->get_future();
  std::weak_ptr<Runtime> weak = weak_from_this();
  backend_->post([weak, promise, options] {
    auto self = weak.lock();
    // Answering here as well keeps the waiting thread from hanging when the runtime is gone.
    if (!self) {
      promise->set_value(make_error("the application has ended"));
      return;
    }
    promise->set_value(self->create_window_here(options));
  });
  return future.get();
}

Result<std::shared_ptr<Window>> Runtime::create_window_here(const WindowOptions& options) {
  if (options.label.empty()) return make_error("a window label must not be empty");
  if (window(options.label)) {
    return make_error("a window with label `" + options.label + "` already exists");
  }
  auto created = backend_->create_window(options);
  if (!created) return created;
  {
    // The lock is taken only for the map, after the backend has made the window. Plugins are told
    // once the entry exists, so they can look the window up by its label.
    std::lock_guard lock(windows_mutex_);
    windows_[options.label] = created.value();
  }
  AppHandle app = handle();
  for (auto& plugin : plugins_snapshot()) plugin->on_window_created(app, options.label);
  return created;
}

// ---- menu

Result<void> Runtime::set_menu(const Menu& menu) {
  // The whole menu is checked before the backend sees it, so one bad accelerator leaves the
  // present menu as it was.
  for (const auto& submenu : menu.submenus) {
    auto checked = check_accelerators(submenu.items);
    if (!checked) return checked;
  }
  return backend_->set_app_menu(menu);
}

void Runtime::set_menu_handler(MenuHandler handler) { menu_handler_ = std::move(handler); }

// ---- plugins

Result<void> Runtime::add_plugin(std::unique_ptr<Plugin> plugin) {
  // Shared ownership lets a snapshot keep a plugin alive while its callbacks run, even if another
  // one replaces it in the list meanwhile.
  std::shared_ptr<Plugin> shared(std::move(plugin));
  {
    std::lock_guard lock(plugins_mutex_);
    // A plugin with a known name takes the old one's place, so names stay unique and the calling
    // order does not change.
    auto same = std::find_if(plugins_.begin(), plugins_.end(),
                             [&](const auto& p) { return p->name() == shared->name(); });
    if (same != plugins_.end()) *same = shared;
    else plugins_.push_back(shared);
  }
  AppHandle app = handle();
  auto set_up = shared->setup(app);
  if (!set_up) return set_up;
  // A plugin added late hears of the windows that are open already, as if it had been there when
  // they were made.
  for (const auto& label : window_labels()) shared->on_window_created(app, label);
  return {};
}

// The pointer is borrowed: the list keeps the plugin alive only until one of the same name
// replaces it.
Plugin* Runtime::plugin(const std::string& name) const {
  std::lock_guard lock(plugins_mutex_);
  for (const auto& p : plugins_) {
    if (p->name() == name) return p.get();
  }
  return nullptr;
}

// Callers loop over this copy without the lock, so a callback may add a plugin; the newcomer is
// first seen in the next snapshot.
std::vector<std::shared_ptr<Plugin>> Runtime::plugins_snapshot() const {
  std::lock_guard lock(plugins_mutex_);
  return plugins_;
}

// ---- ending

void Runtime::exit(int code) {
  std::weak_ptr<Runtime> weak = weak_from_this();
  run_on_main([weak, code] {
    auto self = weak.lock();
    // Only the first request counts: after exit(3), a later exit(0) changes nothing and the code
    // stays 3. The flag is set before the event goes out, so a handler that calls exit again does
    // not start a second round.
    if (!self || self->exiting_.exchange(true)) return;
    self->exit_code_ = code;
    self->dispatch(ExitRequestedEvent{code});
    self->backend_->quit();
  });
}

void Runtime::restart() {
  // Set before exit, so the flag is already there when the loop ends.
  restart_ = true;
  exit(0);
}

// ---- backend callbacks

void Runtime::dispatch(const RunEvent& event) {
  AppHandle app = handle();
  for (auto& plugin : plugins_snapshot()) plugin->on_run_event(app, event);
  if (on_event_) on_event_(app, event);
}

void Runtime::loop_ready() {
  // The configured windows exist before setup runs, so setup can find them by label, and
  // ReadyEvent comes after both.
  for (const auto& options : context_.config.windows) {
    auto created = create_window_here(options);
    if (!created) fatal("failed to create window `" + options.label + "`: " + created.error());
  }
  if (setup_) {
    AppHandle app = handle();
    auto set_up = setup_(app);
    if (!set_up) fatal("Failed to setup app: " + set_up.error());
  }
  dispatch(ReadyEvent{});
}

void Runtime::window_event(const WindowEvent& event) {
  const bool destroyed = std::holds_alternative<WindowDestroyed>(event.kind);
  bool last = false;
  if (destroyed) {
    // The window leaves the map before the event goes out, so handlers no longer find it. The lock
    // ends with this block because dispatch runs foreign code.
    std::lock_guard lock(windows_mutex_);
    windows_.erase(event.label);
    last = windows_.empty();
  }
  // Its listeners go first, so an event emitted by a handler below is not sent to the destroyed
  // window.
  if (destroyed) events_.forget_window(event.label);
  dispatch(event);
  if (last && !exiting_) exit(0);
}

// A new page in the same window starts without the listeners of the page before it.
void Runtime::page_started(const std::string& window_label) { events_.forget_window(window_label); }

void Runtime::menu_event(const std::string& id) {
  if (!menu_handler_) return;
  AppHandle app = handle();
  menu_handler_(app, MenuEvent{id});
}

void Runtime::file_drop(const std::string& window_label,
                        const std::vector<std::filesystem::path>& paths) {
  AppHandle app = handle();
  for (auto& plugin : plugins_snapshot()) plugin->on_file_drop(app, window_label, paths);
}

bool Runtime::ask_to_leave(const std::string& window_label, std::function<void(bool leave)> answer) {
  AppHandle app = handle();
  for (auto& plugin : plugins_snapshot()) {
    // The first plugin to return true takes over the question and answers through its copy of the
    // callback; later plugins are not asked. False means nobody took it.
    if (plugin->ask_to_leave(app, window_label, answer)) return true;
  }
  return false;
}

AssetResponse Runtime::serve_asset(std::string_view request_path) {
  if (!context_.assets) return AssetResponse{404, "text/plain", {}};
  return context_.assets->serve(request_path);
}

std::string Runtime::page_script(const std::string& window_label) {
  std::string script = bridge_page_script(invoke_key_, window_label);
  for (const auto& plugin : plugins_snapshot()) {
    std::string extra = plugin->page_script();
    // The line break ends a line comment left open by the script before, and the semicolon keeps
    // two scripts from merging into one expression.
    if (!extra.empty()) script += "\n;" + extra;
  }
  return script;
}

Responder Runtime::responder_for(const std::string& window_label, std::uint64_t id,
                                 std::function<void(const std::string&)> reply) {
  std::weak_ptr<Runtime> weak = weak_from_this();
  // May be called on any thread: the text is built there and handed over on the main thread.
  // Without a reply function the answer goes out as a message to the window.
  return [weak, window_label, id, reply = std::move(reply)](InvokeAnswer answer) {
    auto self = weak.lock();
    if (!self) return;
    std::string text = answer_message(id, answer);
    if (!reply) {
      self->deliver(window_label, std::move(text));
    } else if (self->backend_->is_main_thread()) {
      reply(text);
    } else {
      self->backend_->post([reply, text = std::move(text)] { reply(text); });
    }
  };
}

void Runtime::page_message(const PageMessage& message) {
  ParsedBridgeMessage parsed = parse_bridge_message(message.text);
  if (parsed.kind == ParsedBridgeMessage::Kind::unusable) return;
  const bool local = is_local_page_url(message.page_url);
  const std::string& received_key = parsed.message.key;

  if (parsed.kind == ParsedBridgeMessage::Kind::malformed) {
    // The gate does not see malformed messages, so the key is checked here; a page without it gets
    // no answer at all, not even the parse error.
    if (received_key != invoke_key_) return;
    responder_for(message.window_label, parsed.message.id, message.reply)(
        InvokeAnswer{false, Json(parsed.error)});
    return;
  }

  // The request only holds views into the parsed message, the page message and the runtime's key,
  // so the decision is made before parts of the parsed message are moved away below.
  CallRequest request{invoke_key_, received_key, local, message.page_url,
                      message.window_label, message.webview_label, parsed.message.cmd};
  // A fresh verdict means drop, so without a gate no call gets through.
  CallVerdict verdict;
  if (context_.gate) verdict = context_.gate->decide(request);
  if (verdict.kind == CallVerdict::Kind::drop) return;

  Invocation call(parsed.message.cmd, message.window_label, message.webview_label,
                  std::move(parsed.message.body), std::move(parsed.message.headers),
                  responder_for(message.window_label, parsed.message.id, message.reply),
                  std::move(parsed.message.page));
  route(call, verdict);
}

void Runtime::route(const Invocation& call, const CallVerdict& verdict) {
  AppHandle app = handle();
  // Covers the handlers below, so a task they spawn is tied to this call and rejects it if it
  // throws.
  const Dispatching dispatching_call(call);
  try {
    switch (verdict.kind) {
      case CallVerdict::Kind::drop: return;
      case CallVerdict::Kind::refuse: call.reject(verdict.refusal); return;
      case CallVerdict::Kind::route_to_facility: {
        std::shared_ptr<Plugin> target;
        for (auto& plugin : plugins_snapshot()) {
          if (plugin->name() == verdict.facility) target = plugin;
        }
        // False from the plugin means it does not know the command; a missing plugin gets the same
        // text.
        if (!target || !target->handle_command(app, verdict.command, call)) {
          call.reject(command_not_found_text(verdict.command));
        }
        return;
      }
      case CallVerdict::Kind::route_to_program:
        if (!invoke_ || !invoke_(app, call)) call.reject(command_not_found_text(call.command()));
        return;
    }
  } catch (const std::exception& error) {
    // An exception thrown directly by a handler ends up here, unlike one from a spawned task,
    // which only rejects its call.
    fatal(std::string("a command failed on the main thread: ") + error.what());
  }
}

}  // namespace vyr::shell
