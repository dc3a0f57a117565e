#pragma once
// The program's native menu: "VYR Studio", "File", "Edit", "View".
#include "shell/core/app_handle.hpp"
#include "shell/core/menu.hpp"
#include "shell/core/result.hpp"

namespace vyr::app {

// The menu as the program defines it; the first item that cannot be made is the error.
shell::Result<shell::Menu> build_app_menu();

// Builds the menu, installs it for every window and registers `handle_menu_event`.
shell::Result<void> install_app_menu(shell::AppHandle& app);

// A click or accelerator press: routed to the window that had the focus last, else `main`.
void handle_menu_event(shell::AppHandle& app, const shell::MenuEvent& event);

}  // namespace vyr::app
