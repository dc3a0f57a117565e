#pragma once
// The application menu as plain values. The backend shows it in every window; a click or an
// accelerator press of an item with an id reaches the menu handler as a MenuEvent. Predefined
// items act on their own and carry ids of the form "vyr-predefined-<kind>".
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/core/result.hpp"

namespace vyr::shell {

struct MenuItem {
  std::string id;
  std::string text;  // "&" marks the mnemonic letter; "&&" is a literal ampersand
  bool enabled = true;
  std::optional<std::string> accelerator;  // "CmdOrCtrl+Shift+S", "CmdOrCtrl+Plus", "CmdOrCtrl+\"
};

enum class PredefinedKind {
  About, Services, Hide, HideOthers, ShowAll, Quit,
  Undo, Redo, Cut, Copy, Paste, SelectAll, Separator,
};

struct AboutMetadata {
  std::optional<std::string> name;
  std::optional<std::string> version;
};

struct PredefinedItem {
  PredefinedKind kind = PredefinedKind::Separator;
  std::optional<std::string> text;  // none: the default label of the kind
  std::optional<AboutMetadata> about;
};

struct Submenu;
using MenuEntry = std::variant<MenuItem, PredefinedItem, Submenu>;

struct Submenu {
  std::string text;
  bool enabled = true;
  std::vector<MenuEntry> items;
};

struct Menu {
  std::vector<Submenu> submenus;
};

struct MenuEvent {
  std::string id;
};

// Constructors that check their input, for callers that build menus from data.
Result<MenuItem> make_menu_item(std::string id, std::string text, bool enabled,
                                std::optional<std::string> accelerator);
PredefinedItem make_separator();
PredefinedItem make_predefined(PredefinedKind kind, std::optional<std::string> text = std::nullopt);
Submenu make_submenu(std::string text, bool enabled, std::vector<MenuEntry> items);

// Default label of a predefined kind (the Windows texts, "&" before the mnemonic).
std::string default_predefined_text(PredefinedKind kind);
// Stable id of a predefined kind, "vyr-predefined-undo" and so on.
std::string predefined_id(PredefinedKind kind);

}  // namespace vyr::shell
