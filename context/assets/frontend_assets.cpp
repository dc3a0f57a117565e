/*
 * Looks up embedded files by path and decompresses them on demand. A lookup is a binary search
 * that yields a pointer into the table; fetching decodes that entry's bytes into a new vector on
 * every call, as nothing is cached. The page hash table goes through the same search, so both
 * tables depend on the same sort order.
 */
#include "context/assets/frontend_assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace vyr::context {
namespace {

template <class Entry>
const Entry* find_by_path(std::span<const Entry> table, std::string_view key) noexcept {
  // lower_bound gives the first entry not below the key, which may be a later path, so equality is
  // tested next. In an unsorted table an existing key can be missed.
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const Entry& entry, std::string_view k) { return entry.path < k; });
  if (it == table.end() || it->path != key) return nullptr;
  return &*it;
}

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const noexcept { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

// Stores the spans only, so the tables must outlive this value and its copies.
FrontendAssets::FrontendAssets(std::span<const AssetEntry> asset_map,
                               std::span<const PolicyHash> global_hashes,
                               std::span<const PageHashes> page_hash_map) noexcept
    : asset_map_(asset_map), global_hashes_(global_hashes), page_hash_map_(page_hash_map) {}

const AssetEntry* FrontendAssets::find(std::string_view key) const noexcept {
  return find_by_path(asset_map_, key);
}

std::optional<std::vector<std::uint8_t>> FrontendAssets::fetch(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (!entry) return std::nullopt;
  return decode_brotli(entry->bytes);
}

std::vector<PolicyHash> FrontendAssets::hashes_for_page(std::string_view key) const {
  // A page with no entry of its own still gets the global hashes; duplicates are kept.
  std::vector<PolicyHash> hashes(global_hashes_.begin(), global_hashes_.end());
  if (const PageHashes* page = find_by_path(page_hash_map_, key)) {
    hashes.insert(hashes.end(), page->hashes.begin(), page->hashes.end());
  }
  return hashes;
}

std::optional<std::vector<std::uint8_t>> decode_brotli(std::span<const std::uint8_t> stream) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!state) return std::nullopt;
  // The floor of 64 matters for an empty stream, as doubling a size of 0 would never grow it. A
  // 100-byte stream that expands to 350 bytes goes through sizes 100, 200 and 400, then is trimmed
  // to 350.
  std::vector<std::uint8_t> out(std::max<std::size_t>(stream.size(), 64));
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  std::size_t written = 0;
  while (true) {
    std::size_t available_out = out.size() - written;
    // Recomputed on each pass because resize may move the buffer; the input pointer and count
    // carry over.
    std::uint8_t* next_out = out.data() + written;
    const BrotliDecoderResult result =
        BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out,
                                      nullptr);
    written = static_cast<std::size_t>(next_out - out.data());
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      // Trailing bytes after the stream mean it is not one clean stream.
      if (available_in != 0) return std::nullopt;
      out.resize(written);
      return out;
    }
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      out.resize(out.size() * 2);
      continue;
    }
    // Corrupt, or cut short (needs more input than there is).
    return std::nullopt;
  }
}

}  // namespace vyr::context
