#pragma once
// Glob over a whole window or web-view label: "*" matches any run of characters, everything
// else matches itself, case-sensitively.
#include <string>
#include <string_view>

namespace vyr::context {

class LabelPattern {
 public:
  explicit LabelPattern(std::string pattern);
  bool matches(std::string_view label) const noexcept;
  const std::string& text() const noexcept { return pattern_; }
  bool operator==(const LabelPattern&) const = default;

 private:
  std::string pattern_;
};

}  // namespace vyr::context
