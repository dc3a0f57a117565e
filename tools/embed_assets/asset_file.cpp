/*
 * Loads a front-end folder into memory and derives what the generated table needs: compressed
 * bodies, script hashes and the order of those hashes. Paths are sorted once on reading, and the
 * hash ordering relies on that sort for its ties. Hashes are taken over whatever bytes the caller
 * passes, and failures to open or compress a file surface as exceptions.
 */
#include "asset_file.hpp"

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vyr::tools {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with(const std::string& s, const std::string& suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a string shorter
  // than the suffix.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::vector<AssetFile> read_asset_files(const std::filesystem::path& root) {
  std::vector<AssetFile> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    AssetFile file;
    file.path = "/" + std::filesystem::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path(), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + entry.path().string());
    file.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    files.push_back(std::move(file));
  }
  // Directory iteration order is unspecified, so sorting keeps the output reproducible.
  std::sort(files.begin(), files.end(),
            [](const AssetFile& a, const AssetFile& b) { return a.path < b.path; });
  return files;
}

std::vector<std::uint8_t> brotli_compress(const std::vector<std::uint8_t>& content) {
  std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
  if (size == 0) size = content.size() + 1024;
  std::vector<std::uint8_t> out(size);
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, 22, BROTLI_MODE_GENERIC, content.size(),
                             content.data(), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  // The encoder took size as the buffer's capacity and overwrote it with the length written, so
  // this drops the unused tail.
  out.resize(size);
  return out;
}

std::string script_policy_hash(const std::vector<std::uint8_t>& content) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, content.data(), content.size());
  // The 32 digest bytes become 44 characters, plus one for the terminating NUL.
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(base64) + "'";
}

std::vector<std::size_t> script_hash_order(const std::vector<AssetFile>& files) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (ends_with(files[i].path, ".js")) order.push_back(i);
  }
  // Ignoring case puts "/a.js" before "/B.js", the reverse of byte order; stability keeps "/A.js"
  // before "/a.js" when the input is sorted.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const std::string& x = files[a].path;
    const std::string& y = files[b].path;
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char l, char r) { return lower(l) < lower(r); });
  });
  return order;
}

}  // namespace vyr::tools
