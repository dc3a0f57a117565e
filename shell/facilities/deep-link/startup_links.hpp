#pragma once
// The links the program was started with. Only schemes the configuration declares count, and
// only when the process received exactly one argument that parses as a URL of such a scheme.
#include <string>
#include <vector>

namespace vyr::shell {

std::vector<std::string> startup_links(const std::vector<std::string>& declared_schemes,
                                       const std::vector<std::string>& arguments);

}  // namespace vyr::shell
