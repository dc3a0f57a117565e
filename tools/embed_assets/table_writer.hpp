#pragma once
#include <ostream>
#include <vector>

#include "asset_file.hpp"

namespace vyr::tools {

// Writes the C++ source of `embedded_frontend_assets()` over `files` (sorted by path).
void write_asset_table(std::ostream& out, const std::vector<AssetFile>& files);

}  // namespace vyr::tools
