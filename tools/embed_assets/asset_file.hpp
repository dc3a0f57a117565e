#pragma once
// One front-end file on its way into the generated table.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vyr::tools {

struct AssetFile {
  std::string path;                        // "/_app/env.js": relative, "/" separators, leading "/"
  std::vector<std::uint8_t> content;       // as on disk
  std::vector<std::uint8_t> compressed;    // one Brotli stream
};

// Every regular file below `root`, sorted byte-wise by path (the table's lookup order).
std::vector<AssetFile> read_asset_files(const std::filesystem::path& root);

// Quality 11, 22-bit window.
std::vector<std::uint8_t> brotli_compress(const std::vector<std::uint8_t>& content);

// "'sha256-" + Base64(SHA-256(content)) + "'".
std::string script_policy_hash(const std::vector<std::uint8_t>& content);

// Indices of the ".js" files in hash order: path order with letters compared without regard
// to case (byte order breaks ties).
std::vector<std::size_t> script_hash_order(const std::vector<AssetFile>& files);

}  // namespace vyr::tools
