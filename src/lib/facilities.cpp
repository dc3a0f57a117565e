#include "facilities.hpp"

namespace vyr::app {

std::vector<std::unique_ptr<shell::Plugin>> startup_facilities() { return {}; }

std::vector<std::unique_ptr<shell::Plugin>> later_facilities() { return {}; }

}  // namespace vyr::app
