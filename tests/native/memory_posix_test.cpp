#include "platform/memory.h"

#include <cstdlib>
#include <malloc.h>

#include <gtest/gtest.h>

namespace {

// Once a large block has been freed, a later block of half its size still gets memory of its
// own (the count of such blocks grows), rather than a share of the heap that stays resident.
TEST(Memory, LargeBlocksKeepMemoryOfTheirOwnAfterALargerOneIsFreed) {
  yut::give_large_blocks_back();
  void *volatile larger = std::malloc(4 << 20); // volatile: the pair must not be optimised away
  std::free(larger);
  const auto before = mallinfo2().hblks;
  void *block = std::malloc(2 << 20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(mallinfo2().hblks, before + 1);
  std::free(block);
  EXPECT_EQ(mallinfo2().hblks, before);
}

} // namespace
