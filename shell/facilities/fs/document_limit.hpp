#pragma once
// The largest document the program opens and saves, one limit for both: whatever it can open it
// can also save. A save crosses the bridge as one message, the document's bytes base64-encoded
// (4 characters for 3 bytes) inside the JSON envelope with the invoke key, the command and the
// URI-encoded path header; the envelope is given 64 KiB, far more than the longest path needs.
#include <cstddef>

#include "shell/core/bridge_message.hpp"

namespace vyr::shell {

inline constexpr std::size_t kBridgeEnvelopeReserve = 64u * 1024u;
inline constexpr std::size_t kMaxDocumentBytes = (kMaxBridgeMessageBytes - kBridgeEnvelopeReserve) / 4u * 3u;

static_assert((kMaxDocumentBytes + 2u) / 3u * 4u + kBridgeEnvelopeReserve <= kMaxBridgeMessageBytes,
              "a document of the largest size must fit one bridge message once encoded");

}  // namespace vyr::shell
