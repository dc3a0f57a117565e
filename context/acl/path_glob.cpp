/*
 * Compiles path patterns into components and matches whole paths against them. compile splits the
 * text, checks each component and keeps the separator, case and hidden-name rules with the glob,
 * so matches needs only a path. matches decides which runs of components fit, leaving the
 * characters inside one component to component_matches and class_matches. Those two rely on the
 * bracket syntax having been checked by compile.
 */
#include "context/acl/path_glob.hpp"

#include <cstdint>
#include <optional>

namespace vyr::context {
namespace {

constexpr std::string_view recursive = "**";

bool is_separator(char c, PathRules rules) { return c == '/' || (rules.backslash_separates && c == '\\'); }

char fold(char c, PathRules rules) {
  // Only ASCII capitals are folded; other bytes compare as they are.
  return (rules.fold_ascii_case && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::vector<std::string_view> split_components(std::string_view text, PathRules rules) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_separator(text[i], rules)) {
      // Empty pieces are dropped, so "/a//b/" gives "a" and "b", and the root gives no components.
      // Callers may thus read the front of any component.
      if (i > start) out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// Checks "[...]" syntax; returns the reason when the component does not compile.
std::optional<std::string> component_error(std::string_view component) {
  // "**" is accepted only as a whole component, so "a**" and "***" are errors.
  if (component != recursive && component.find(recursive) != std::string_view::npos) {
    return "wildcards are either regular `*` or recursive `**`";
  }
  for (std::size_t i = 0; i < component.size(); ++i) {
    if (component[i] != '[') continue;
    std::size_t j = i + 1;
    if (j < component.size() && component[j] == '!') ++j;
    if (j < component.size() && component[j] == ']') ++j;  // a leading "]" is literal
    while (j < component.size() && component[j] != ']') ++j;
    // As a leading "]" is literal, "[]a]" is a class of two characters, while "[]" and "[!]" never
    // close.
    if (j >= component.size()) return "unclosed character class";
    i = j;
  }
  return std::nullopt;
}

// Matches a class starting at p[at] == '['; sets `next` past the closing "]".
bool class_matches(std::string_view p, std::size_t at, char c, std::size_t& next, PathRules rules) {
  std::size_t j = at + 1;
  bool negated = false;
  if (j < p.size() && p[j] == '!') {
    negated = true;
    ++j;
  }
  bool found = false;
  bool first = true;
  while (j < p.size() && (p[j] != ']' || first)) {
    first = false;
    char low = p[j];
    char high = low;
    // A hyphen just before the closing bracket is no range: "[a-]" holds "a" and "-".
    if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
      high = p[j + 2];
      j += 2;
    }
    const char f = fold(c, rules);
    // Folding alone would lose characters between the two letter cases: "[A-z]" folds to a-z,
    // which lacks "_", and the unfolded comparison still finds it.
    if ((f >= fold(low, rules) && f <= fold(high, rules)) || (c >= low && c <= high)) found = true;
    ++j;
  }
  next = j + 1;
  return found != negated;
}

// One component against one pattern component; "*" and "?" never meet a separator here.
bool component_matches(std::string_view p, std::string_view s, PathRules rules) {
  std::size_t pi = 0;
  std::size_t si = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = si;
      continue;
    }
    if (pi < p.size()) {
      // A class spans several pattern characters, so class_matches moves next past its bracket. On
      // the text side each step takes one byte, so "?" covers a multi-byte character only in part.
      std::size_t next = pi + 1;
      bool ok = false;
      if (p[pi] == '?') {
        ok = true;
      } else if (p[pi] == '[') {
        ok = class_matches(p, pi, s[si], next, rules);
      } else {
        ok = fold(p[pi], rules) == fold(s[si], rules);
      }
      if (ok) {
        pi = next;
        ++si;
        continue;
      }
    }
    if (star == std::string_view::npos) return false;
    // On a mismatch the latest star absorbs one more byte and matching restarts just after it;
    // earlier stars need no revisiting.
    pi = star + 1;
    si = ++resume;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace

PathRules native_path_rules() noexcept {
#ifdef _WIN32
  return windows_path_rules;
#else
  return posix_path_rules;
#endif
}

std::variant<PathGlob, std::string> PathGlob::compile(std::string_view pattern, PathRules rules,
                                                     HiddenEntries hidden) {
  PathGlob glob;
  glob.text_ = std::string(pattern);
  glob.rules_ = rules;
  glob.hidden_ = hidden;
  // The split discards the leading separator, so this flag is what keeps "/a" and "a" apart.
  glob.absolute_ = !pattern.empty() && is_separator(pattern.front(), rules);
  for (auto component : split_components(pattern, rules)) {
    if (auto error = component_error(component)) return *error;
    glob.components_.emplace_back(component);
  }
  return glob;
}

bool PathGlob::matches(std::string_view path) const {
  const bool absolute = !path.empty() && is_separator(path.front(), rules_);
  if (absolute != absolute_) return false;
  const auto parts = split_components(path, rules_);
  // A resolved path holds no "." or ".."; one that does names some other place.
  for (auto part : parts) {
    if (part == "." || part == "..") return false;
  }
  const std::size_t P = components_.size();
  const std::size_t S = parts.size();
  // A hidden name is reached only by a pattern component that spells its dot.
  auto hidden_refused = [&](std::string_view pattern_part, std::string_view part) {
    // The pattern must begin with the dot itself: ".*" reaches ".git", but "*", "?git" and
    // "[.]git" do not.
    return hidden_ == HiddenEntries::need_a_dot && part.front() == '.' && pattern_part.front() != '.';
  };
  // reachable[i][j]: pattern components from i match path components from j.
  std::vector<std::uint8_t> table((P + 1) * (S + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint8_t& { return table[i * (S + 1) + j]; };
  // Only the state with both sides used up counts as a match. Rows are filled from the last
  // pattern component back because row i reads row i + 1.
  at(P, S) = 1;
  for (std::size_t i = P; i-- > 0;) {
    const bool is_recursive = components_[i] == recursive;
    for (std::size_t j = S + 1; j-- > 0;) {
      bool ok = false;
      if (is_recursive) {
        // Zero or more components, at least one when "**" ends the pattern.
        for (std::size_t k = (i + 1 == P) ? j + 1 : j; k <= S && !ok; ++k) {
          // Every longer run would include the same hidden name, so the search stops here.
          if (k > j && hidden_refused(recursive, parts[k - 1])) break;
          ok = at(i + 1, k) != 0;
        }
      } else if (j < S) {
        ok = at(i + 1, j + 1) != 0 && !hidden_refused(components_[i], parts[j]) &&
             component_matches(components_[i], parts[j], rules_);
      }
      at(i, j) = ok ? 1 : 0;
    }
  }
  return at(0, 0) != 0;
}

std::string escape_glob(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    // A one-character class is a literal: "a*b" becomes "a[*]b". Since "**" turns into "[*][*]",
    // an escaped name also passes the check on recursive wildcards.
    if (c == '*' || c == '?' || c == '[' || c == ']') {
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vyr::context
