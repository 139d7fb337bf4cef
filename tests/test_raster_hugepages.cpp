#include <gtest/gtest.h>

#include <cstdint>

#include "raster/HugePages.h"

using namespace quill;

// Overruns in memory the sanitizer does not know go unseen, so a sanitizer build must take every
// large buffer from the allocator; QUILL_SANITIZED_MEMORY comes from the build's own flags.
TEST(HugePageBlock, OnlyOrdinaryBuildsMapBlocksOfTheirOwn) {
    const HugePageBlock block(kLargeBufferBytes);
#ifdef QUILL_SANITIZED_MEMORY
    EXPECT_EQ(block.data(), nullptr);
#else
    ASSERT_NE(block.data(), nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % (std::uintptr_t(2) << 20), 0u);
    block.data()[kLargeBufferBytes - 1] = 1;
#endif
}
