/*
 * Parses, ranks and prints semantic versions. Parsing peels the text from the right, build
 * metadata first and then the pre-release, until only the three-number core is left; a failure at
 * one step gives nothing for the whole text. Ranking relies on what parsing guarantees, above all
 * numeric identifiers without leading zeros, so values filled in by hand must keep the same form.
 */
#include "context/config/semver.hpp"

#include <algorithm>
#include <charconv>

namespace vyr::context {
namespace {

bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// from_chars reports values beyond 64 bits as an error, so 18446744073709551616 is refused, as is
// "01"; a lone "0" passes.
std::optional<std::uint64_t> parse_number(std::string_view s) {
  if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Dot-separated, non-empty identifiers; numeric pre-release identifiers without leading zeros.
std::optional<std::vector<std::string>> parse_identifiers(std::string_view s, bool pre_release) {
  std::vector<std::string> out;
  while (true) {
    auto dot = s.find('.');
    std::string_view part = s.substr(0, dot);
    if (part.empty() || !std::all_of(part.begin(), part.end(), is_identifier_char)) return std::nullopt;
    // Build metadata may keep leading zeros: "+001" is accepted and "-001" is not, while "-0a1"
    // passes because it is not purely digits.
    if (pre_release && is_digits(part) && part.size() > 1 && part[0] == '0') return std::nullopt;
    out.emplace_back(part);
    if (dot == std::string_view::npos) break;
    // A trailing dot leaves an empty rest, which the next pass refuses.
    s.remove_prefix(dot + 1);
  }
  return out;
}

// Compares digits as text, so long numeric identifiers cannot overflow: 9 is below 10 by length,
// and 10 is below 12 by text.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  bool a_num = is_digits(a);
  bool b_num = is_digits(b);
  if (a_num && b_num) {
    // No leading zeros, so the longer number is the larger one.
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  if (a_num != b_num) return a_num ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer version;
  // The plus is searched first because build metadata may itself contain a hyphen: in "1.0.0+a-b"
  // the hyphen does not start a pre-release.
  auto plus = text.find('+');
  if (plus != std::string_view::npos) {
    auto build = parse_identifiers(text.substr(plus + 1), false);
    if (!build) return std::nullopt;
    version.build = std::move(*build);
    text = text.substr(0, plus);
  }
  // Only the first hyphen splits, so "1.0.0-x-y" has the single identifier "x-y".
  auto dash = text.find('-');
  if (dash != std::string_view::npos) {
    auto pre = parse_identifiers(text.substr(dash + 1), true);
    if (!pre) return std::nullopt;
    version.pre_release = std::move(*pre);
    text = text.substr(0, dash);
  }
  std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
  for (int i = 0; i < 3; ++i) {
    auto dot = text.find('.');
    if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
    auto number = parse_number(text.substr(0, dot));
    if (!number) return std::nullopt;
    *parts[i] = *number;
    text = i < 2 ? text.substr(dot + 1) : std::string_view{};
  }
  return version;
}

std::strong_ordering compare_precedence(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  if (a.pre_release.empty() || b.pre_release.empty()) {
    // true orders above false, so the side without a pre-release ranks higher; two without one are
    // equal, whatever their build metadata.
    return a.pre_release.empty() <=> b.pre_release.empty();
  }
  auto n = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (auto c = compare_identifier(a.pre_release[i], b.pre_release[i]); c != 0) return c;
  }
  return a.pre_release.size() <=> b.pre_release.size();
}

std::string to_string(const SemVer& version) {
  std::string out = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                    std::to_string(version.patch);
  auto join = [&](char lead, const std::vector<std::string>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // An empty list adds nothing, not even its lead character.
      out += i == 0 ? lead : '.';
      out += ids[i];
    }
  };
  join('-', version.pre_release);
  join('+', version.build);
  return out;
}

}  // namespace vyr::context
