#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vyr::shell::updater {

// Decodes standard padded base64; throws UpdaterError with the decoder's text.
std::vector<std::uint8_t> decode_base64(std::string_view text);

}  // namespace vyr::shell::updater
