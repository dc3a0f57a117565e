/*
 * Builds the refusal texts once from the limit constants and hands them out either filled with a
 * value or, as JSON beside the limits, with {} still in place for the reader to fill.
 */
#include "shell/core/bridge_limits.hpp"

#include <nlohmann/json.hpp>

namespace vyr::shell {

const BridgeRefusals& bridge_refusals() {
  static const BridgeRefusals refusals{
      "invalid bridge message: the message takes {} bytes, more than the " +
          std::to_string(kMaxBridgeMessageBytes) + " bytes the bridge carries",
      "invalid bridge message: the arguments are nested deeper than " + std::to_string(kMaxBridgeNesting) +
          " levels",
      "invalid bridge message: a text holds the lone surrogate {}, which is not valid Unicode",
  };
  return refusals;
}

// Only the first {} is replaced; a text without one, such as too_deep, comes back unchanged. With
// the value 70000000, "takes {} bytes" becomes "takes 70000000 bytes".
std::string bridge_refusal(std::string_view text, std::string_view value) {
  std::string out(text);
  const auto at = out.find("{}");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

std::string bridge_limits_json() {
  const BridgeRefusals& refusals = bridge_refusals();
  const nlohmann::json table = {
      {"maxMessageBytes", kMaxBridgeMessageBytes},
      {"maxNesting", kMaxBridgeNesting},
      {"refusals",
       {{"tooLarge", refusals.too_large},
        {"tooDeep", refusals.too_deep},
        {"loneSurrogate", refusals.lone_surrogate}}},
  };
  return table.dump();
}

}  // namespace vyr::shell
