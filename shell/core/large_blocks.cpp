#include "shell/core/large_blocks.hpp"

#include <malloc.h>

namespace vyr::shell {

void hand_large_blocks_back() {
  // Setting the threshold also ends glibc's raising of it (and of the trim threshold).
  (void)mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
}

}  // namespace vyr::shell
