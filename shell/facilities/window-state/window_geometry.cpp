#include "window_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace vyr::shell {
namespace {

using nlohmann::json;

// Takes whole numbers only: 300.5 gives nothing, and 3000000000 is dropped because it exceeds the
// range of int.
std::optional<int> read_int(const json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  auto value = it->get<long long>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

bool read_flag(const json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_boolean() && it->get<bool>();
}

// The file's own form nests two deep. Far deeper nesting is no file this facility wrote:
// parsing stops at the first bracket too many, before a file of brackets builds a tree as deep
// as itself.
struct TooDeep {};

bool stop_when_too_deep(int depth, json::parse_event_t event, json&) {
  constexpr int kMaxNesting = 16;
  const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
  if (opens && depth >= kMaxNesting) throw TooDeep{};
  return true;
}

// Length shared by two spans: a start of 1800 and length of 400 against an area from 0 to 1920
// gives 1920 - 1800 = 120. The floor of 0 matters because the caller multiplies two results, and
// two negative gaps would otherwise look like a positive overlap.
std::int64_t overlap(std::int64_t start, std::int64_t length, std::int64_t area_start, std::int64_t area_length) {
  return std::max<std::int64_t>(0, std::min(start + length, area_start + area_length) - std::max(start, area_start));
}

}  // namespace

WindowGeometry fit_to_screens(const WindowGeometry& geometry, double scale, const std::vector<PhysicalRect>& areas) {
  if (areas.empty()) return geometry;
  const double factor = scale > 0 ? scale : 1.0;
  // 64-bit values keep sums such as x plus width from overflowing int.
  const std::int64_t x = geometry.x, y = geometry.y;
  std::int64_t width = std::llround(geometry.width * factor), height = std::llround(geometry.height * factor);

  const PhysicalRect* area = nullptr;
  std::int64_t best = 0;
  for (const auto& candidate : areas) {
    const std::int64_t ax = candidate.position.x, ay = candidate.position.y;
    const std::int64_t aw = candidate.size.width, ah = candidate.size.height;
    if (x >= ax && x < ax + aw && y >= ay && y < ay + ah) {
      area = &candidate;
      break;
    }
    const std::int64_t shared = overlap(x, width, ax, aw) * overlap(y, height, ay, ah);
    // The strict comparison keeps the earlier area on a tie, and an area that shares nothing is
    // never chosen.
    if (shared > best) best = shared, area = &candidate;
  }
  if (area == nullptr) area = &areas.front();
  const std::int64_t ax = area->position.x, ay = area->position.y;
  const std::int64_t aw = std::max<std::int64_t>(1, area->size.width);
  const std::int64_t ah = std::max<std::int64_t>(1, area->size.height);

  WindowGeometry fitted = geometry;
  // A cut size is the largest logical size that stays within the area once scaled.
  if (width > aw) {
    width = aw;
    // A width of 2000 at factor 1.5 needs 3000 pixels; in an area of 1920 it is cut to 1920 / 1.5
    // = 1280. The cast rounds down, so the scaled result does not exceed the area.
    fitted.width = std::max(1, static_cast<int>(static_cast<double>(aw) / factor));
  }
  if (height > ah) {
    height = ah;
    fitted.height = std::max(1, static_cast<int>(static_cast<double>(ah) / factor));
  }
  // The width is at most aw by now, so the upper bound is not below the lower one, as clamp
  // requires. With an area from 0 to 1920 and a width of 400, x = 1800 moves to 1520.
  fitted.x = static_cast<int>(std::clamp(x, ax, ax + aw - width));
  fitted.y = static_cast<int>(std::clamp(y, ay, ay + ah - height));
  return fitted;
}

WindowStates parse_window_states(std::string_view text) {
  WindowStates states;
  json document;
  try {
    document = json::parse(text, stop_when_too_deep, false);
  } catch (const TooDeep&) {
    return states;
  }
  if (!document.is_object()) return states;
  for (auto& [label, entry] : document.items()) {
    if (!entry.is_object()) continue;
    auto x = read_int(entry, "x");
    auto y = read_int(entry, "y");
    auto width = read_int(entry, "width");
    auto height = read_int(entry, "height");
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0) continue;
    states[label] = WindowGeometry{*x, *y, *width, *height, read_flag(entry, "maximized")};
  }
  return states;
}

std::string serialize_window_states(const WindowStates& states) {
  // Starting from an object makes an empty map serialise as {} and not as null.
  json document = json::object();
  for (const auto& [label, geometry] : states) {
    document[label] = {{"x", geometry.x},         {"y", geometry.y},
                       {"width", geometry.width}, {"height", geometry.height},
                       {"maximized", geometry.maximized}};
  }
  // A label with invalid UTF-8 gets replacement characters; the default handler would throw.
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace vyr::shell
