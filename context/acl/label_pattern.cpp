/*
 * Matches a label against a pattern held as plain text, with no compile step and no invalid
 * patterns. The whole label must be consumed, so an empty pattern matches only an empty label.
 */
#include "context/acl/label_pattern.hpp"

namespace vyr::context {

LabelPattern::LabelPattern(std::string pattern) : pattern_(std::move(pattern)) {}

bool LabelPattern::matches(std::string_view label) const noexcept {
  // Greedy match with backtracking to the last "*": linear in practice, no recursion.
  const std::string_view p = pattern_;
  std::size_t pi = 0;
  std::size_t li = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (li < label.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = li;
    } else if (pi < p.size() && p[pi] == label[li]) {
      ++pi;
      ++li;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and retries: "*-b" on "a-a-b" fails after the
      // first hyphen, then succeeds from the second.
      pi = star + 1;
      li = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace vyr::context
