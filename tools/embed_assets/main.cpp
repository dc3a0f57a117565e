// Build-time tool: turns the front-end build folder into the generated asset table.
// Usage: vyr_embed_assets <front-end build folder> <output .cpp>
#include <sodium.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "asset_file.hpp"
#include "table_writer.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vyr_embed_assets <front-end build folder> <output .cpp>\n";
    return 2;
  }
  try {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    auto files = vyr::tools::read_asset_files(argv[1]);
    if (files.empty()) throw std::runtime_error(std::string("no files in ") + argv[1]);
    for (auto& file : files) file.compressed = vyr::tools::brotli_compress(file.content);
    std::ostringstream text;
    vyr::tools::write_asset_table(text, files);
    // Rewrite only on change so an unchanged front end does not recompile the table.
    std::ifstream existing(argv[2], std::ios::binary);
    std::stringstream old;
    if (existing) old << existing.rdbuf();
    if (!existing || old.str() != text.str()) {
      std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
      out << text.str();
      if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    }
  } catch (const std::exception& error) {
    std::cerr << "vyr_embed_assets: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
