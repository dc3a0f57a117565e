#include "window_geometry.hpp"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace vyr::shell {
namespace {

using nlohmann::json;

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

}  // namespace

WindowStates parse_window_states(std::string_view text) {
  WindowStates states;
  json document = json::parse(text, nullptr, false);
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
  json document = json::object();
  for (const auto& [label, geometry] : states) {
    document[label] = {{"x", geometry.x},         {"y", geometry.y},
                       {"width", geometry.width}, {"height", geometry.height},
                       {"maximized", geometry.maximized}};
  }
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace vyr::shell
