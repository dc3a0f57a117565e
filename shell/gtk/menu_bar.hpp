#pragma once
// Builds a GtkMenuBar from the menu model, with its accelerators in the window's group.
#include <functional>
#include <string>

#include <gtk/gtk.h>

#include "shell/core/menu.hpp"

namespace vyr::shell::gtk {

struct MenuActions {
  std::function<void(const std::string& id)> on_item;          // items with an id
  std::function<void(PredefinedKind kind)> on_predefined;     // predefined items
};

// "&File" -> "_File", "&&" -> "&", "_" -> "__".
std::string gtk_mnemonic_label(const std::string& text);

GtkWidget* build_menu_bar(const Menu& menu, GtkAccelGroup* accelerators, const MenuActions& actions);

}  // namespace vyr::shell::gtk
