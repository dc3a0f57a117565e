/*
 * Turns the menu model into GTK widgets by walking it recursively: build_entry makes one widget
 * per entry and calls fill for a submenu, which calls build_entry again. Each clickable item
 * carries its own data, and activating it by mouse or accelerator calls one of the two callbacks
 * in the shared actions. Accelerators go into the group passed in, so they work only in windows
 * that have that group.
 */
#include "shell/gtk/menu_bar.hpp"

#include <memory>
#include <vector>

#include "shell/core/accelerator.hpp"

namespace vyr::shell::gtk {

namespace {

// One per clickable item, owned by its signal connection. The shared pointer keeps the callbacks
// alive as long as an item can fire.
struct ItemData {
  std::shared_ptr<const MenuActions> actions;
  std::string id;
  bool predefined = false;
  // Read only when predefined is true; ordinary items carry Separator as a filler.
  PredefinedKind kind = PredefinedKind::Separator;
};

void on_activate(GtkMenuItem*, gpointer data) {
  const auto* item = static_cast<const ItemData*>(data);
  if (item->predefined) {
    if (item->actions->on_predefined) item->actions->on_predefined(item->kind);
  } else if (item->actions->on_item) {
    item->actions->on_item(item->id);
  }
}

void free_item(gpointer data, GClosure*) { delete static_cast<ItemData*>(data); }

// The extra modifiers are added to those the accelerator itself names.
struct KeyBinding {
  guint key;
  GdkModifierType extra;
};

// The key of an accelerator, then the keys that count as the same press (keypad, shifted).
std::vector<KeyBinding> keys_for(const std::string& key) {
  // On many layouts plus is typed as Shift and the equals key. Ctrl with "+" therefore binds
  // Ctrl+plus, Ctrl+equal, Ctrl+Shift+plus and Ctrl with the keypad's plus.
  if (key == "+") return {{GDK_KEY_plus, GdkModifierType(0)}, {GDK_KEY_equal, GdkModifierType(0)},
                          {GDK_KEY_plus, GDK_SHIFT_MASK}, {GDK_KEY_KP_Add, GdkModifierType(0)}};
  if (key == "-") return {{GDK_KEY_minus, GdkModifierType(0)}, {GDK_KEY_KP_Subtract, GdkModifierType(0)}};
  if (key == "0") return {{GDK_KEY_0, GdkModifierType(0)}, {GDK_KEY_KP_0, GdkModifierType(0)}};
  if (key == "\\") return {{GDK_KEY_backslash, GdkModifierType(0)}};
  if (key.size() == 1) return {{gdk_unicode_to_keyval(static_cast<unsigned char>(key[0])), GdkModifierType(0)}};
  static const std::vector<std::pair<std::string, guint>> named{
      {"Enter", GDK_KEY_Return}, {"Escape", GDK_KEY_Escape}, {"Tab", GDK_KEY_Tab},
      {"Space", GDK_KEY_space}, {"Backspace", GDK_KEY_BackSpace}, {"Delete", GDK_KEY_Delete},
      {"Insert", GDK_KEY_Insert}, {"Home", GDK_KEY_Home}, {"End", GDK_KEY_End},
      {"PageUp", GDK_KEY_Page_Up}, {"PageDown", GDK_KEY_Page_Down}, {"Up", GDK_KEY_Up},
      {"Down", GDK_KEY_Down}, {"Left", GDK_KEY_Left}, {"Right", GDK_KEY_Right}};
  for (const auto& [name, value] : named) {
    if (name == key) return {{value, GdkModifierType(0)}};
  }
  if (key.size() >= 2 && key[0] == 'F') {
    // The function key values are consecutive, so "F5" gives GDK_KEY_F1 + 5 - 1, which is
    // GDK_KEY_F5.
    return {{static_cast<guint>(GDK_KEY_F1 + std::stoi(key.substr(1)) - 1), GdkModifierType(0)}};
  }
  // An unknown key yields no bindings, so the item is built without a shortcut.
  return {};
}

void add_accelerator(GtkWidget* item, GtkAccelGroup* group, const std::string& text) {
  auto parsed = parse_accelerator(text);
  if (!parsed) return;  // checked before the menu reaches the backend
  const Accelerator& accel = parsed.value();
  int mods = 0;
  if (accel.ctrl) mods |= GDK_CONTROL_MASK;
  if (accel.shift) mods |= GDK_SHIFT_MASK;
  if (accel.alt) mods |= GDK_MOD1_MASK;
  if (accel.super) mods |= GDK_SUPER_MASK;
  bool first = true;
  for (const auto& binding : keys_for(accel.key)) {
    // Only the first binding is visible, so the label shows one shortcut while the others work
    // unseen.
    gtk_widget_add_accelerator(item, "activate", group, binding.key,
                               GdkModifierType(mods | binding.extra),
                               first ? GTK_ACCEL_VISIBLE : GtkAccelFlags(0));
    first = false;
  }
}

GtkWidget* labelled_item(const std::string& text) {
  return gtk_menu_item_new_with_mnemonic(gtk_mnemonic_label(text).c_str());
}

void connect(GtkWidget* item, ItemData* data) {
  // The closure owns the data: free_item runs when the handler goes, at the latest with the item.
  g_signal_connect_data(item, "activate", G_CALLBACK(on_activate), data, free_item, GConnectFlags(0));
}

// Declared ahead because build_entry and fill call each other.
void fill(GtkWidget* menu, const std::vector<MenuEntry>& entries, GtkAccelGroup* group,
          const std::shared_ptr<const MenuActions>& actions);

GtkWidget* build_entry(const MenuEntry& entry, GtkAccelGroup* group,
                       const std::shared_ptr<const MenuActions>& actions) {
  if (const auto* item = std::get_if<MenuItem>(&entry)) {
    GtkWidget* widget = labelled_item(item->text);
    gtk_widget_set_sensitive(widget, item->enabled);
    if (item->accelerator) add_accelerator(widget, group, *item->accelerator);
    connect(widget, new ItemData{actions, item->id, false, PredefinedKind::Separator});
    return widget;
  }
  if (const auto* predefined = std::get_if<PredefinedItem>(&entry)) {
    // A separator gets no data and no handler, as it cannot be activated.
    if (predefined->kind == PredefinedKind::Separator) return gtk_separator_menu_item_new();
    GtkWidget* widget =
        labelled_item(predefined->text.value_or(default_predefined_text(predefined->kind)));
    connect(widget, new ItemData{actions, predefined_id(predefined->kind), true, predefined->kind});
    return widget;
  }
  const auto& submenu = std::get<Submenu>(entry);
  GtkWidget* widget = labelled_item(submenu.text);
  gtk_widget_set_sensitive(widget, submenu.enabled);
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_set_accel_group(GTK_MENU(menu), group);
  fill(menu, submenu.items, group, actions);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), menu);
  return widget;
}

void fill(GtkWidget* menu, const std::vector<MenuEntry>& entries, GtkAccelGroup* group,
          const std::shared_ptr<const MenuActions>& actions) {
  for (const auto& entry : entries) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), build_entry(entry, group, actions));
  }
}

}  // namespace

// Swaps the marker for GTK's and escapes literal underscores: "&Cut_1 && 2" becomes "_Cut__1 & 2".
std::string gtk_mnemonic_label(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      // The bound is tested first, so an ampersand at the very end counts as a single one. For a
      // pair, the extra step skips the second.
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out.push_back('&');
        ++i;
      } else {
        out.push_back('_');
      }
    } else if (c == '_') {
      out += "__";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

GtkWidget* build_menu_bar(const Menu& menu, GtkAccelGroup* accelerators, const MenuActions& actions) {
  // One copy serves all the items, so the caller's actions may go out of scope after this returns.
  auto shared = std::make_shared<const MenuActions>(actions);
  GtkWidget* bar = gtk_menu_bar_new();
  for (const auto& submenu : menu.submenus) {
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), build_entry(submenu, accelerators, shared));
  }
  // GTK 3 widgets start hidden, and the bar may be added to a window that is already on screen.
  gtk_widget_show_all(bar);
  return bar;
}

}  // namespace vyr::shell::gtk
