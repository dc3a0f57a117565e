/*
 * Builds the four native submenus and routes their clicks to a window. build_app_menu fills one
 * EntryList per submenu, and the list remembers its first failure so that the chained calls need
 * no checks until submenu() ends the chain. install_app_menu builds, installs, then registers
 * handle_menu_event, which picks an open window and either asks it to close or sends it the event
 * looked up from the item's id.
 */
#include "app_menu.hpp"

#include "app_states.hpp"
#include "menu_routes.hpp"

namespace vyr::app {

namespace {

using shell::MenuEntry;
using shell::PredefinedKind;

// Collects entries until the first item that fails to build.
class EntryList {
 public:
  EntryList& item(const char* id, const char* text, std::optional<std::string> accelerator) {
    // After a failure later items are skipped, so error_ keeps the first one.
    if (!error_) {
      auto made = shell::make_menu_item(id, text, true, std::move(accelerator));
      if (made) {
        entries_.emplace_back(std::move(made.value()));
      } else {
        error_ = made.error();
      }
    }
    return *this;
  }
  // Predefined entries report no error, so they are appended even after a failed item; submenu()
  // then returns the error and leaves them unused.
  EntryList& predefined(PredefinedKind kind, std::optional<std::string> text = std::nullopt) {
    entries_.emplace_back(shell::make_predefined(kind, std::move(text)));
    return *this;
  }
  EntryList& separator() {
    entries_.emplace_back(shell::make_separator());
    return *this;
  }
  shell::Result<shell::Submenu> submenu(const char* text) {
    if (error_) return shell::make_error(*error_);
    // Moves the entries out, so this must be the last call on the list.
    return shell::make_submenu(text, true, std::move(entries_));
  }

 private:
  std::vector<MenuEntry> entries_;
  std::optional<std::string> error_;
};

}  // namespace

shell::Result<shell::Menu> build_app_menu() {
  auto application = EntryList()
                         .predefined(PredefinedKind::About, "VYR Studio")
                         .separator()
                         .item("app-check-updates", "Check for Updates\u2026", std::nullopt)
                         .separator()
                         .predefined(PredefinedKind::Services)
                         .separator()
                         .predefined(PredefinedKind::Hide)
                         .predefined(PredefinedKind::HideOthers)
                         .predefined(PredefinedKind::ShowAll)
                         .separator()
                         .predefined(PredefinedKind::Quit, "Quit VYR Studio")
                         .submenu("VYR Studio");
  // Checked before the next submenu is built, so the first failure in menu order is the one
  // returned.
  if (!application) return shell::make_error(application.error());

  auto file = EntryList()
                  .item("file-new", "New", "CmdOrCtrl+N")
                  .item("file-open", "Open\u2026", "CmdOrCtrl+O")
                  .separator()
                  .item("file-save", "Save", "CmdOrCtrl+S")
                  .item("file-save-as", "Save As\u2026", "CmdOrCtrl+Shift+S")
                  .separator()
                  .item("file-close", "Close Window", "CmdOrCtrl+W")
                  .submenu("File");
  if (!file) return shell::make_error(file.error());

  auto edit = EntryList()
                  .predefined(PredefinedKind::Undo)
                  .predefined(PredefinedKind::Redo)
                  .separator()
                  .predefined(PredefinedKind::Cut)
                  .predefined(PredefinedKind::Copy)
                  .predefined(PredefinedKind::Paste)
                  .predefined(PredefinedKind::SelectAll)
                  .submenu("Edit");
  if (!edit) return shell::make_error(edit.error());

  auto view = EntryList()
                  .item("view-zoom-in", "Zoom In", "CmdOrCtrl+Plus")
                  .item("view-zoom-out", "Zoom Out", "CmdOrCtrl+-")
                  .item("view-fit", "Fit to Screen", "CmdOrCtrl+0")
                  .separator()
                  .item("view-toggle-panel", "Toggle Panel", "CmdOrCtrl+\\")
                  .submenu("View");
  if (!view) return shell::make_error(view.error());

  shell::Menu menu;
  // The push order is the order of the submenus in the returned menu.
  menu.submenus.push_back(std::move(application.value()));
  menu.submenus.push_back(std::move(file.value()));
  menu.submenus.push_back(std::move(edit.value()));
  menu.submenus.push_back(std::move(view.value()));
  return menu;
}

shell::Result<void> install_app_menu(shell::AppHandle& app) {
  auto menu = build_app_menu();
  if (!menu) return shell::make_error(menu.error());
  // Returning here leaves the click handler unregistered when the menu was not installed.
  if (auto installed = app.set_app_menu(menu.value()); !installed) return installed;
  app.register_menu_handler(handle_menu_event);
  return {};
}

void handle_menu_event(shell::AppHandle& app, const shell::MenuEvent& event) {
  // A copy, so the state's lock is already released during the window lookups below.
  const std::string last = app.require_state<LastFocused>().copy();
  // A window that can still be looked up but is already closed counts as absent.
  auto open_window = [&](const std::string& label) {
    auto window = app.get_window(label);
    return window && !window->is_closed() ? window : nullptr;
  };
  auto target = open_window(last);
  // If the last focused label is, say, "w2" and that window has closed, the click goes to "main";
  // with neither open it is dropped.
  if (!target) target = open_window("main");
  if (!target) return;

  const auto route = menu_route_for(event.id);
  // An id without a route has no effect.
  if (!route) return;
  // Failures to send or to close are the window's business; the click just has no effect.
  if (route->kind == MenuRoute::Kind::request_close) {
    (void)target->request_close();
  } else {
    (void)app.emit_to_window(target->label(), std::string(route->event), shell::Json(""));
  }
}

}  // namespace vyr::app
