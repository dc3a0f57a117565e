#pragma once
// The embedded front-end files (each one Brotli stream, addressed by URL path) and the policy
// hashes of its scripts. The value only refers to read-only data; copying it copies references.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vyr::context {

enum class PolicyHashKind { script, style };

struct PolicyHash {
  PolicyHashKind kind = PolicyHashKind::script;
  std::string_view text;  // "'sha256-<base64>'"
};

struct AssetEntry {
  std::string_view path;               // "/index.html"
  std::span<const std::uint8_t> bytes; // one Brotli stream
};

struct PageHashes {
  std::string_view path;
  std::span<const PolicyHash> hashes;
};

class FrontendAssets {
 public:
  FrontendAssets() = default;
  // `asset_map` and `page_hash_map` must be sorted by path, byte-wise (the generator does so).
  FrontendAssets(std::span<const AssetEntry> asset_map, std::span<const PolicyHash> global_hashes,
                 std::span<const PageHashes> page_hash_map) noexcept;

  // Set-up hook the shell runs once after creating the configured windows; nothing to do.
  template <class Application>
  void prepare(Application&) const noexcept {}
  void prepare() const noexcept {}

  // Decompressed content of the entry whose path equals `key` exactly; nothing when there is
  // no such entry or its stream does not decode.
  std::optional<std::vector<std::uint8_t>> fetch(std::string_view key) const;

  // Every entry in table order, bytes still compressed.
  std::span<const AssetEntry> entries() const noexcept { return asset_map_; }

  // The global hashes, then the page's own ones.
  std::vector<PolicyHash> hashes_for_page(std::string_view key) const;

  const AssetEntry* find(std::string_view key) const noexcept;
  std::span<const PolicyHash> global_hashes() const noexcept { return global_hashes_; }
  std::span<const PageHashes> page_hash_map() const noexcept { return page_hash_map_; }

 private:
  std::span<const AssetEntry> asset_map_;
  std::span<const PolicyHash> global_hashes_;
  std::span<const PageHashes> page_hash_map_;
};

// Decodes one complete Brotli stream; nothing when it is corrupt or cut short.
std::optional<std::vector<std::uint8_t>> decode_brotli(std::span<const std::uint8_t> stream);

}  // namespace vyr::context
