#pragma once
// Accelerators in the menu syntax: modifiers and one key joined by "+", as in
// "CmdOrCtrl+Shift+S", "CmdOrCtrl+Plus", "CmdOrCtrl+-", "CmdOrCtrl+\".
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace vyr::shell {

struct Accelerator {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
  // Canonical key: a lower-case letter, a digit, one punctuation character ("+", "-", "\\",
  // "=", ",", ".", "/", ";", "'", "[", "]", "`"), or a name ("F1".."F24", "Enter", "Escape",
  // "Tab", "Space", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
  // "Up", "Down", "Left", "Right").
  std::string key;
  bool operator==(const Accelerator&) const = default;
};

Result<Accelerator> parse_accelerator(std::string_view text);

}  // namespace vyr::shell
