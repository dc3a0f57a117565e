/*
 * Builds a FrontendAssets from plain texts so that tests can run against a table of their own.
 * compress produces the streams, and AssetFixture keeps paths, streams and hash lists in its own
 * vectors, from which it makes the entries that assets() passes on. The tests keep the fixture
 * alive for as long as they use the result.
 */
#pragma once
// A small asset table built at test time: real Brotli streams, sorted by path.
#include <brotli/encode.h>

#include <map>
#include <string>
#include <vector>

#include "context/assets/frontend_assets.hpp"

namespace vyr::context::testing {

inline std::vector<std::uint8_t> compress(const std::string& text) {
  // size works in both directions: the encoder reads it as the room in out and overwrites it with
  // the length used, to which out is then cut.
  std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<std::uint8_t> out(size);
  BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

using Files = std::map<std::string, std::string>;

class AssetFixture {
 public:
  // `raw` entries are stored as given, not compressed (for broken streams).
  explicit AssetFixture(Files files,
               std::map<std::string, std::vector<std::uint8_t>> raw = {},
               std::vector<PolicyHash> hashes = {}, std::map<std::string, std::vector<PolicyHash>> pages = {})
      : hashes_(std::move(hashes)) {
    // Compressed files join the raw map and replace a raw entry with the same path. Since a map
    // iterates in key order, the vectors below come out sorted by path.
    for (auto& [path, text] : files) raw[path] = compress(text);
    for (auto& [path, bytes] : raw) {
      paths_.push_back(path);
      streams_.push_back(std::move(bytes));
    }
    // A separate loop, run once paths_ and streams_ are complete: a push_back that grows a vector
    // moves its elements, which would break an entry referring to them. The page lists below
    // follow the same order.
    for (std::size_t i = 0; i < paths_.size(); ++i) entries_.push_back({paths_[i], streams_[i]});
    for (auto& [path, list] : pages) {
      page_paths_.push_back(path);
      page_lists_.push_back(std::move(list));
    }
    for (std::size_t i = 0; i < page_paths_.size(); ++i) pages_.push_back({page_paths_[i], page_lists_[i]});
  }
  // A copy would take over entries made from the other fixture's vectors.
  AssetFixture(const AssetFixture&) = delete;

  FrontendAssets assets() const { return FrontendAssets(entries_, hashes_, pages_); }

 private:
  std::vector<std::string> paths_;
  std::vector<std::vector<std::uint8_t>> streams_;
  std::vector<AssetEntry> entries_;
  std::vector<PolicyHash> hashes_;
  std::vector<std::string> page_paths_;
  std::vector<std::vector<PolicyHash>> page_lists_;
  std::vector<PageHashes> pages_;
};

// Copies by range, so zero bytes and invalid UTF-8 are kept.
inline std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace vyr::context::testing
