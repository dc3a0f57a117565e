#pragma once
// Glob patterns over paths. "*" and "?" stay within one component, "[...]" is a character
// class ("[!...]" negated), "**" as a whole component spans any number of components (at least
// one when it ends the pattern). "/" and "\" match each other and letters A-Z match either case.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vyr::context {

class PathGlob {
 public:
  // Either a compiled pattern or the reason it does not compile.
  static std::variant<PathGlob, std::string> compile(std::string_view pattern);

  bool matches(std::string_view path) const;
  const std::string& text() const noexcept { return text_; }

 private:
  PathGlob() = default;
  std::string text_;
  std::vector<std::string> components_;  // "**" marks a recursive component
  bool absolute_ = false;
};

// A pattern that matches exactly `path`: every glob special character is bracketed.
std::string escape_glob(std::string_view path);

}  // namespace vyr::context
