// Large blocks (a document, its bridge message) are mappings of their own, handed back when
// freed, also after a larger block was freed on the same worker thread.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "shell/core/large_blocks.hpp"

namespace vyr::shell {
namespace {

void* volatile kept = nullptr;  // the compiler may not drop an allocation that is stored here

void* touched(std::size_t size) {
  void* block = std::malloc(size);
  std::memset(block, 1, size);
  kept = block;
  return block;
}

TEST(LargeBlocks, ADocumentSizedBlockIsItsOwnMappingAndGoesBackWhenFreed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
#endif
  hand_large_blocks_back();
  struct Case {
    std::size_t freed_before;  // glibc alone would raise its threshold to this size
    std::size_t block;
  };
  const Case cases[] = {
      {4u << 20, 2u << 20},
      {2u << 20, 1u << 20},
      {16u << 20, 3u << 19},
  };
  std::thread worker([&] {  // documents are read, parsed and written on the workers
    for (const auto& c : cases) {
      std::free(touched(c.freed_before));
      const std::size_t mapped = mallinfo2().hblkhd;
      void* block = touched(c.block);
      EXPECT_GE(mallinfo2().hblkhd, mapped + c.block) << c.block << " bytes after " << c.freed_before;
      std::free(block);
      EXPECT_EQ(mallinfo2().hblkhd, mapped) << "handed back when freed";
    }
  });
  worker.join();
}

}  // namespace
}  // namespace vyr::shell
