/*
 * Walks a date-time from left to right with a cursor and stops at the first part that is malformed
 * or out of range, returning a text that names it. Nothing is converted to a time; the numbers are
 * read only to check their ranges. The order matters, since the day check needs a year and a month
 * that have already passed.
 */
#include "rfc3339.hpp"

namespace vyr::shell::updater {
namespace {

// Both readers move pos only on success, so a caller can try one alternative after another at the
// same place.
struct Cursor {
  std::string_view text;
  std::size_t pos = 0;

  // Reads exactly n decimal digits, with no sign or space allowed. On failure out keeps its old
  // value.
  bool digits(std::size_t n, int& out) {
    if (pos + n > text.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) {
      char c = text[pos + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    pos += n;
    out = v;
    return true;
  }
  bool literal(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
};

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; the caller checks that first.
int days_in_month(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

}  // namespace

std::optional<std::string> rfc3339_error(std::string_view text) {
  Cursor c{text};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!c.digits(4, year) || !c.literal('-')) return "the year component could not be parsed";
  if (!c.digits(2, month) || !c.literal('-')) return "the month component could not be parsed";
  if (month < 1 || month > 12) return "the month component is out of range";
  if (!c.digits(2, day)) return "the day component could not be parsed";
  // 2024-02-29 passes, while 2023-02-29 and 1900-02-29 fail because February then has 28 days.
  if (day < 1 || day > days_in_month(year, month)) return "the day component is out of range";
  if (!(c.literal('T') || c.literal('t') || c.literal(' '))) {
    return "a character literal was not valid (expected the date-time separator)";
  }
  if (!c.digits(2, hour) || !c.literal(':')) return "the hour component could not be parsed";
  if (hour > 23) return "the hour component is out of range";
  if (!c.digits(2, minute) || !c.literal(':')) return "the minute component could not be parsed";
  if (minute > 59) return "the minute component is out of range";
  if (!c.digits(2, second)) return "the second component could not be parsed";
  if (second > 60) return "the second component is out of range";  // 60: leap second
  if (c.literal('.')) {
    // A fraction may have any number of digits but not none: 03:00:00.Z is refused.
    std::size_t start = c.pos;
    while (c.pos < text.size() && text[c.pos] >= '0' && text[c.pos] <= '9') ++c.pos;
    if (c.pos == start) return "the subsecond component could not be parsed";
  }
  if (c.literal('Z') || c.literal('z')) {
    // UTC
  } else if (c.pos < text.size() && (text[c.pos] == '+' || text[c.pos] == '-')) {
    // The sign is stepped over by hand because digits accepts none; its direction does not affect
    // the range check.
    ++c.pos;
    int oh = 0, om = 0;
    if (!c.digits(2, oh) || !c.literal(':') || !c.digits(2, om)) {
      return "the offset component could not be parsed";
    }
    if (oh > 23 || om > 59) return "the offset component is out of range";
  } else {
    return "the offset component could not be parsed";
  }
  // Without this test, text after a complete date-time would pass unnoticed.
  if (c.pos != text.size()) return "unexpected trailing characters; the end of input was expected";
  return std::nullopt;
}

}  // namespace vyr::shell::updater
