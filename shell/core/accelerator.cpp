/*
 * Parses a menu accelerator into modifier flags and one canonical key. The text is cut into tokens
 * at "+"; each token but the last must be a modifier, and the last must be a key. Names are
 * matched without regard to case, and the first token that does not fit ends the parse with an
 * error quoting the whole text.
 */
#include "shell/core/accelerator.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace vyr::shell {

namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Splits on "+" but keeps a trailing "+" as the key ("Ctrl++").
std::vector<std::string_view> tokens_of(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t plus = text.find('+', start);
    // For "Ctrl++" the second token starts at the "+" at index 5; the search from 6 finds nothing,
    // so "+" becomes the key. "Ctrl+" has no second token, which leaves "Ctrl" to be refused as a
    // key.
    if (plus == start) plus = text.find('+', start + 1);  // a "+" key of its own
    if (plus == std::string_view::npos) {
      tokens.push_back(text.substr(start));
      break;
    }
    tokens.push_back(text.substr(start, plus - start));
    start = plus + 1;
  }
  return tokens;
}

std::optional<std::string> canonical_key(std::string_view token) {
  // Single characters are settled here, so the "f" key never reaches the function key branch
  // below.
  if (token.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(token[0]);
    if (std::isalnum(c)) return std::string(1, static_cast<char>(std::tolower(c)));
    constexpr std::string_view punctuation = "+-\\=,./;'[]`";
    if (punctuation.find(static_cast<char>(c)) != std::string_view::npos) return std::string(token);
    return std::nullopt;
  }
  const std::string name = lower(token);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> names{{
      {"plus", "+"}, {"minus", "-"}, {"equal", "="}, {"backslash", "\\"}, {"enter", "Enter"},
      {"return", "Enter"}, {"escape", "Escape"}, {"esc", "Escape"}, {"tab", "Tab"},
      {"space", "Space"}, {"backspace", "Backspace"}, {"delete", "Delete"}, {"insert", "Insert"},
      {"home", "Home"}, {"end", "End"}, {"pageup", "PageUp"}, {"pagedown", "PageDown"},
      {"up", "Up"}, {"down", "Down"}, {"left", "Left"}, {"right", "Right"}, {"comma", ","},
  }};
  // Several spellings share one canonical name, so "Esc" and "Escape" compare equal once parsed.
  for (const auto& [from, to] : names) {
    if (name == from) return std::string(to);
  }
  if (name.size() >= 2 && name[0] == 'f') {
    int number = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
      number = number * 10 + (name[i] - '0');
      // Checked after each digit, so a long run of digits cannot overflow the int. "F0" passes the
      // loop but fails the lower bound below.
      if (number > 24) return std::nullopt;
    }
    if (number >= 1) return "F" + std::to_string(number);
  }
  return std::nullopt;
}

}  // namespace

Result<Accelerator> parse_accelerator(std::string_view text) {
  const auto invalid = [&](std::string_view why) {
    return make_error("invalid accelerator \"" + std::string(text) + "\": " + std::string(why));
  };
  const auto tokens = tokens_of(text);
  if (tokens.empty()) return invalid("empty");
  Accelerator accelerator;
  // The tokens are not empty here, so the last one exists and is left for the key. Modifiers only
  // set flags: their order and repeats make no difference.
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::string modifier = lower(tokens[i]);
    // "CmdOrCtrl" means Ctrl here, while "Cmd" alone sets super further down.
    if (modifier == "cmdorctrl" || modifier == "commandorcontrol" || modifier == "ctrl" ||
        modifier == "control") {
      accelerator.ctrl = true;
    } else if (modifier == "shift") {
      accelerator.shift = true;
    } else if (modifier == "alt" || modifier == "option") {
      accelerator.alt = true;
    } else if (modifier == "super" || modifier == "cmd" || modifier == "command" ||
               modifier == "meta") {
      accelerator.super = true;
    } else {
      return invalid("unknown modifier \"" + std::string(tokens[i]) + "\"");
    }
  }
  auto key = canonical_key(tokens.back());
  if (!key) return invalid("unknown key \"" + std::string(tokens.back()) + "\"");
  accelerator.key = std::move(*key);
  return accelerator;
}

}  // namespace vyr::shell
