#pragma once
// Glob patterns over paths. "*" and "?" stay within one component, "[...]" is a character
// class ("[!...]" negated), "**" as a whole component spans any number of components (at least
// one when it ends the pattern). By default a component that begins with "." is matched only by
// a pattern component that spells that dot, so "$HOME/**" does not reach ~/.ssh or ~/.bashrc.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vyr::context {

// How a platform's paths compare. On Windows "/" and "\" both separate and letters A-Z match
// either case; on POSIX systems "\" is an ordinary file-name character and case is significant,
// so folding there would admit places outside the granted folders.
struct PathRules {
  bool backslash_separates = false;
  bool fold_ascii_case = false;
};
inline constexpr PathRules windows_path_rules{true, true};
inline constexpr PathRules posix_path_rules{false, false};
PathRules native_path_rules() noexcept;

// Whether wildcards reach hidden entries (names beginning with "."). The user's own picks and
// drops keep reaching everything below the folder they chose.
enum class HiddenEntries { need_a_dot, matched_by_wildcards };

class PathGlob {
 public:
  // Either a compiled pattern or the reason it does not compile.
  static std::variant<PathGlob, std::string> compile(std::string_view pattern,
                                                     PathRules rules = native_path_rules(),
                                                     HiddenEntries hidden = HiddenEntries::need_a_dot);

  bool matches(std::string_view path) const;
  const std::string& text() const noexcept { return text_; }

 private:
  PathGlob() = default;
  std::string text_;
  std::vector<std::string> components_;  // "**" marks a recursive component
  bool absolute_ = false;
  PathRules rules_;
  HiddenEntries hidden_ = HiddenEntries::need_a_dot;
};

// A pattern that matches exactly `path`: every glob special character is bracketed.
std::string escape_glob(std::string_view path);

}  // namespace vyr::context
