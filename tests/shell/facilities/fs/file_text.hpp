#pragma once
// Whole-file text for fixtures: what a test plants and what it reads back, byte for byte.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace vyr::shell::testing {

inline void put_file(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace vyr::shell::testing
