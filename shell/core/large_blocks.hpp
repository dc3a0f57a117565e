#pragma once
// How the process's allocator treats large blocks (documents, their bridge messages, file
// reads), settled once before any thread starts.

#include <cstddef>

namespace vyr::shell {

// Blocks of this size or more get a mapping of their own, handed back to the system when freed.
inline constexpr std::size_t kLargeBlockBytes = 128 * 1024;

// glibc starts with this threshold but raises it to the size of each large block freed (up to
// 32 MiB): after the first document, every later one of 1-2 MB is carved out of the heap of the
// worker thread that read, parsed or wrote it, and that heap keeps the pages once it is freed
// (malloc_trim gives back little of them). Spread over the workers, every window used with a
// large document left about a megabyte behind. A fixed threshold keeps those blocks apart.
void hand_large_blocks_back();

}  // namespace vyr::shell
