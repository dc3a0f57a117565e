/*
 * Answers window commands from a table that maps the name of a read-only query to a callable, plus
 * three commands matched by name. handle_command() decides whether a command is known; act() finds
 * the target window, then runs the query or the change. A query built on a Window getter passes
 * its Result to answer(), which turns it into a JSON reply or a rejection. The table is built once
 * and is the only state kept between calls.
 */
#include "shell/facilities/window/window_facility.hpp"

#include <functional>
#include <map>

#include "shell/core/app_handle.hpp"
#include "shell/core/command_args.hpp"

namespace vyr::shell {

namespace {

Json to_json(const PhysicalPosition& position) { return {{"x", position.x}, {"y", position.y}}; }
Json to_json(const PhysicalSize& size) { return {{"width", size.width}, {"height", size.height}}; }
Json to_json(bool value) { return value; }
Json to_json(double value) { return value; }
Json to_json(const std::string& value) { return value; }

// The type T picks the to_json() overload above. For bool, double and std::string the lookup sees
// only what is declared before this template, so a new overload for such a type belongs above it.
// A getter returning int would need one: int converts equally well to bool and double, which is
// ambiguous.
template <class T>
void answer(const Invocation& call, const Result<T>& result) {
  if (result) call.resolve(to_json(result.value()));
  else call.reject(result.error());
}

using Query = std::function<void(Window&, const Invocation&)>;

template <class T>
Query query(Result<T> (Window::*getter)() const) {
  return [getter](Window& window, const Invocation& call) { answer(call, (window.*getter)()); };
}

Query constant(Json value) {
  return [value](Window&, const Invocation& call) { call.resolve(value); };
}

// handle_command() and act() compare iterators with end(), so both have to see this one table; a
// copy returned here would make those comparisons invalid.
const std::map<std::string, Query>& queries() {
  static const std::map<std::string, Query> table{
      {"outer_position", query(&Window::outer_position)},
      {"inner_position", query(&Window::inner_position)},
      {"outer_size", query(&Window::outer_size)},
      {"inner_size", query(&Window::inner_size)},
      {"scale_factor", query(&Window::scale_factor)},
      {"title", query(&Window::title)},
      {"is_focused", query(&Window::is_focused)},
      {"is_maximized", query(&Window::is_maximized)},
      {"is_minimized", query(&Window::is_minimized)},
      {"is_fullscreen", query(&Window::is_fullscreen)},
      {"is_visible", query(&Window::is_visible)},
      {"is_resizable", query(&Window::is_resizable)},
      {"is_decorated", query(&Window::is_decorated)},
      {"is_maximizable", query(&Window::is_resizable)},
      {"is_minimizable", constant(true)},
      {"is_closable", constant(true)},
      {"is_enabled", constant(true)},
      {"is_always_on_top", constant(false)},
      {"theme", constant("light")},
  };
  return table;
}

class WindowFacility final : public Plugin {
 private:
  static void act(AppHandle& app, const std::string& command,
                  std::map<std::string, Query>::const_iterator query, const Invocation& call) {
    auto label = optional_string(call, "label");
    if (!label) return void(call.reject(label.error()));
    auto window = app.get_window(label.value().value_or(call.window_label()));
    if (!window) return void(call.reject("window not found"));
    if (query != queries().end()) return query->second(*window, call);
    if (command == "set_title") {
      auto value = required_string(call, "value");
      if (!value) return void(call.reject(value.error()));
      auto set = window->set_title(value.value());
      if (set) call.resolve(nullptr);
      else call.reject(set.error());
      return;
    }
    // internal_toggle_maximize
    auto maximized = window->is_maximized();
    // A failed is_maximized() counts as not maximized, so the window is then maximized instead of
    // the call being rejected.
    auto toggled = maximized && maximized.value() ? window->unmaximize() : window->maximize();
    if (toggled) call.resolve(nullptr);
    else call.reject(toggled.error());
  }

 public:
  std::string name() const override { return "window"; }

  // False means the command is not one of this facility's. True is returned even when act()
  // rejects the call, because the caller has had its answer by then.
  bool handle_command(AppHandle& app, const std::string& command, const Invocation& call) override {
    if (command == "get_all_windows") {
      call.resolve(app.window_labels());
      return true;
    }
    const auto found = queries().find(command);
    const bool known = found != queries().end() || command == "set_title" ||
                       command == "internal_toggle_maximize";
    if (!known) return false;

    act(app, command, found, call);
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_window_facility() { return std::make_unique<WindowFacility>(); }

}  // namespace vyr::shell
