/*
 * Parses, prints and orders semantic versions. Parsing cuts the text from the back, first the
 * build metadata, then the pre-release, and what remains must be three numbers. Comparing goes the
 * other way, from the major number to the build metadata, and the first difference decides.
 * Identifiers stay strings throughout, so numeric ones of any length can be stored and compared.
 */
#include "semver.hpp"

#include "updater_error.hpp"

#include <algorithm>
#include <charconv>

namespace vyr::shell::updater {
namespace {

// False for an empty string, which lets parse_number refuse a missing number such as the middle
// one in 1..3.
bool is_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Accepts plain digits only: no sign, no leading zero except for 0 itself, and nothing above the
// 64-bit maximum, which from_chars reports as an error. The what text names the part in the
// message.
std::uint64_t parse_number(std::string_view part, const char* what) {
  if (!is_digits(part)) {
    throw UpdaterError(std::string("invalid semantic version: the ") + what +
                       " number is not a decimal number");
  }
  if (part.size() > 1 && part[0] == '0') {
    throw UpdaterError(std::string("invalid semantic version: the ") + what +
                       " number has a leading zero");
  }
  std::uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (ec != std::errc() || ptr != part.data() + part.size()) {
    throw UpdaterError(std::string("invalid semantic version: the ") + what +
                       " number is too large");
  }
  return value;
}

// Splits at dots and checks each identifier. The loop runs at least once, so empty text, as after
// a trailing + or -, throws just like the gap in a..b. With numeric_rule set, 01 is refused; build
// metadata is read without it and keeps 01.
std::vector<std::string> parse_identifiers(std::string_view text, bool numeric_rule,
                                           const char* what) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    std::string_view id = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    if (id.empty()) {
      throw UpdaterError(std::string("invalid semantic version: empty identifier in the ") + what);
    }
    if (!std::all_of(id.begin(), id.end(), is_identifier_char)) {
      throw UpdaterError(std::string("invalid semantic version: unexpected character in the ") +
                         what);
    }
    if (numeric_rule && is_digits(id) && id.size() > 1 && id[0] == '0') {
      throw UpdaterError("invalid semantic version: numeric pre-release identifier has a leading zero");
    }
    out.emplace_back(id);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return out;
}

// Numeric identifiers compare by value and rank below alphanumeric ones.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
  bool na = is_digits(a);
  bool nb = is_digits(b);
  if (na && nb) {
    // Build metadata may carry leading zeros; compare the values, then the spellings.
    std::string_view va(a), vb(b);
    // For an identifier of zeros only, find_first_not_of returns npos, and the min turns that into
    // the full length, leaving an empty view that ranks as the smallest value.
    va.remove_prefix(std::min(va.find_first_not_of('0'), va.size()));
    vb.remove_prefix(std::min(vb.find_first_not_of('0'), vb.size()));
    // With the zeros gone, the longer number is the larger one, so 10 ranks above 9 although its
    // text sorts first. Numbers of equal length sort correctly as text, and no conversion can
    // overflow.
    if (va.size() != vb.size()) return va.size() <=> vb.size();
    if (auto c = va.compare(vb) <=> 0; c != 0) return c;
    // Equal values with different spellings must not compare as equal: 01 ranks above 1.
    return a.size() <=> b.size();
  }
  if (na) return std::strong_ordering::less;
  if (nb) return std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

// The first differing pair decides. If one list is the start of the other, the shorter ranks
// lower, so alpha comes before alpha.1.
std::strong_ordering compare_identifiers(const std::vector<std::string>& a,
                                         const std::vector<std::string>& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (auto c = compare_identifier(a[i], b[i]); c != 0) return c;
  }
  return a.size() <=> b.size();
}

std::string join(const std::vector<std::string>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) out += '.';
    out += ids[i];
  }
  return out;
}

}  // namespace

SemVer SemVer::parse(std::string_view text) {
  SemVer v;
  std::string_view core = text;
  // The plus is looked for before the dash because build metadata may hold dashes: in 1.0.0+a-b
  // there is no pre-release.
  std::size_t plus = core.find('+');
  if (plus != std::string_view::npos) {
    v.build = parse_identifiers(core.substr(plus + 1), false, "build metadata");
    core = core.substr(0, plus);
  }
  // Only the first dash separates; later ones belong to the identifiers, so 1.0.0-x-y has the
  // pre-release x-y.
  std::size_t dash = core.find('-');
  if (dash != std::string_view::npos) {
    v.pre_release = parse_identifiers(core.substr(dash + 1), true, "pre-release");
    core = core.substr(0, dash);
  }
  std::size_t d1 = core.find('.');
  std::size_t d2 = d1 == std::string_view::npos ? d1 : core.find('.', d1 + 1);
  if (d1 == std::string_view::npos || d2 == std::string_view::npos ||
      core.find('.', d2 + 1) != std::string_view::npos) {
    throw UpdaterError("invalid semantic version: expected major.minor.patch");
  }
  v.major = parse_number(core.substr(0, d1), "major");
  v.minor = parse_number(core.substr(d1 + 1, d2 - d1 - 1), "minor");
  v.patch = parse_number(core.substr(d2 + 1), "patch");
  return v;
}

std::string SemVer::to_string() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) out += "-" + join(pre_release);
  if (!build.empty()) out += "+" + join(build);
  return out;
}

std::strong_ordering compare(const SemVer& a, const SemVer& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // Needs its own case: compare_identifiers would rank the empty list lowest, but 1.0.0 must rank
  // above 1.0.0-rc. For build metadata that plain list order is the wanted one.
  if (a.pre_release.empty() != b.pre_release.empty()) {
    return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  if (auto c = compare_identifiers(a.pre_release, b.pre_release); c != 0) return c;
  return compare_identifiers(a.build, b.build);
}

}  // namespace vyr::shell::updater
