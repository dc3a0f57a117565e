/*
 * Builds menu values and gives each predefined kind its default label and id. Only make_menu_item
 * can fail, since it alone parses its input; the other builders move their arguments in unchecked,
 * and Runtime::set_menu checks the accelerators of the whole tree later. Both lookups switch over
 * the kinds without a default case, so a new kind needs a line in each.
 */
#include "shell/core/menu.hpp"

#include "shell/core/accelerator.hpp"

namespace vyr::shell {

Result<MenuItem> make_menu_item(std::string id, std::string text, bool enabled,
                                std::optional<std::string> accelerator) {
  // Without an accelerator there is nothing to check. With one, the parse result serves only for
  // its error: the item keeps the text, which is parsed again in set_menu.
  if (accelerator) {
    auto parsed = parse_accelerator(*accelerator);
    if (!parsed) return make_error(parsed.error());
  }
  return MenuItem{std::move(id), std::move(text), enabled, std::move(accelerator)};
}

PredefinedItem make_separator() { return PredefinedItem{PredefinedKind::Separator, {}, {}}; }

// The about metadata stays unset for any kind; a caller that wants it sets the field on the
// returned value.
PredefinedItem make_predefined(PredefinedKind kind, std::optional<std::string> text) {
  return PredefinedItem{kind, std::move(text), {}};
}

Submenu make_submenu(std::string text, bool enabled, std::vector<MenuEntry> items) {
  return Submenu{std::move(text), enabled, std::move(items)};
}

std::string default_predefined_text(PredefinedKind kind) {
  switch (kind) {
    case PredefinedKind::About: return "&About";
    case PredefinedKind::Services: return "Services";
    case PredefinedKind::Hide: return "&Hide";
    case PredefinedKind::HideOthers: return "Hide Others";
    case PredefinedKind::ShowAll: return "Show All";
    case PredefinedKind::Quit: return "&Quit";
    case PredefinedKind::Undo: return "Undo";
    case PredefinedKind::Redo: return "Redo";
    case PredefinedKind::Cut: return "Cu&t";
    case PredefinedKind::Copy: return "&Copy";
    case PredefinedKind::Paste: return "&Paste";
    case PredefinedKind::SelectAll: return "Select &All";
    case PredefinedKind::Separator: return "";
  }
  // Reached only by a value that is no enumerator, such as one cast from an integer.
  return "";
}

std::string predefined_id(PredefinedKind kind) {
  switch (kind) {
    case PredefinedKind::About: return "vyr-predefined-about";
    case PredefinedKind::Services: return "vyr-predefined-services";
    case PredefinedKind::Hide: return "vyr-predefined-hide";
    case PredefinedKind::HideOthers: return "vyr-predefined-hide-others";
    case PredefinedKind::ShowAll: return "vyr-predefined-show-all";
    case PredefinedKind::Quit: return "vyr-predefined-quit";
    case PredefinedKind::Undo: return "vyr-predefined-undo";
    case PredefinedKind::Redo: return "vyr-predefined-redo";
    case PredefinedKind::Cut: return "vyr-predefined-cut";
    case PredefinedKind::Copy: return "vyr-predefined-copy";
    case PredefinedKind::Paste: return "vyr-predefined-paste";
    case PredefinedKind::SelectAll: return "vyr-predefined-select-all";
    case PredefinedKind::Separator: return "vyr-predefined-separator";
  }
  return "vyr-predefined";
}

}  // namespace vyr::shell
