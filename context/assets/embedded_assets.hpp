#pragma once
// Implemented by the generated library `vyr_embedded_assets`: the front end of this build.
#include "context/assets/frontend_assets.hpp"

namespace vyr::context {

// Fills the value with references to the generated read-only table; allocates nothing.
FrontendAssets embedded_frontend_assets() noexcept;

}  // namespace vyr::context
