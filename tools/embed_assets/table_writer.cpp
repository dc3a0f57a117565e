#include "table_writer.hpp"

#include <string>

namespace vyr::tools {
namespace {

// A C++ string literal for any byte text.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      out += static_cast<char>(c);
    } else {
      // Octal escapes end after three digits, unlike hex ones.
      out += '\\';
      out += static_cast<char>('0' + ((c >> 6) & 7));
      out += static_cast<char>('0' + ((c >> 3) & 7));
      out += static_cast<char>('0' + (c & 7));
    }
  }
  return out + "\"";
}

}  // namespace

void write_asset_table(std::ostream& out, const std::vector<AssetFile>& files) {
  out << "// Generated from the front-end build; do not edit.\n"
         "#include <cstdint>\n\n"
         "#include \"context/assets/embedded_assets.hpp\"\n\n"
         "namespace vyr::context {\nnamespace {\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "constexpr std::uint8_t asset_" << i << "[] = {";
    const auto& bytes = files[i].compressed;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
      if (b % 24 == 0) out << "\n   ";
      out << ' ' << static_cast<unsigned>(bytes[b]) << ',';
    }
    out << "\n};\n";
  }
  out << "\nconstexpr AssetEntry asset_map[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "    {" << quoted(files[i].path) << ", asset_" << i << "},\n";
  }
  out << "};\n\n";
  const auto order = script_hash_order(files);
  out << "constexpr PolicyHash global_hashes[] = {\n";
  for (std::size_t index : order) {
    out << "    {PolicyHashKind::script, " << quoted(script_policy_hash(files[index].content))
        << "},  // " << files[index].path << "\n";
  }
  if (order.empty()) out << "    {PolicyHashKind::script, {}},\n";
  out << "};\n\n}  // namespace\n\n"
         "FrontendAssets embedded_frontend_assets() noexcept {\n"
         "  return FrontendAssets(asset_map, std::span<const PolicyHash>(global_hashes, "
      << order.size() << "), {});\n}\n\n}  // namespace vyr::context\n";
}

}  // namespace vyr::tools
