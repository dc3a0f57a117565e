#pragma once
// What the bridge carries, and the texts it refuses the rest with: one table for the shell's
// reader of messages and for the page script, which refuses the same calls with the same texts
// before it posts them (bridge_page_script hands the table in).
#include <cstddef>
#include <string>
#include <string_view>

namespace vyr::shell {

inline constexpr std::size_t kMaxBridgeMessageBytes = 64u * 1024u * 1024u;
// How deep the arguments of a call may nest (the envelope around them not counted).
inline constexpr std::size_t kMaxBridgeNesting = 256;

// Checked in this order on both sides. "{}" stands for what the call holds: the bytes its
// message takes, the escape of its lone surrogate as the message writes it ("\ud800").
struct BridgeRefusals {
  std::string too_large;
  std::string too_deep;
  std::string lone_surrogate;
};
const BridgeRefusals& bridge_refusals();

// `text` with its "{}" replaced by `value`.
std::string bridge_refusal(std::string_view text, std::string_view value);

// The limits and refusals as the JSON object the page script is given.
std::string bridge_limits_json();

}  // namespace vyr::shell
