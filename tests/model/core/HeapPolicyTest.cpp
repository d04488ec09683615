// Large blocks keep pages of their own after a larger one was freed (the C library would otherwise
// serve them from the heap, between records that live on).
#include "model/core/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tarvik::model {
namespace {

// Keeps the compiler from dropping an allocation that nothing reads.
void keep(void* pointer) {
    asm volatile("" : : "g"(pointer) : "memory");
}

TEST(HeapPolicyTest, ALargeBlockHasPagesOfItsOwnAfterALargerOneWasFreed) {
#if !defined(M_MMAP_THRESHOLD)
    GTEST_SKIP() << "the C library has no such setting";
#else
    useOwnPagesForLargeBlocks();
    void* larger = std::malloc(8 * 1024 * 1024);
    ASSERT_NE(larger, nullptr);
    keep(larger);
    std::free(larger);

    const auto before = mallinfo2().hblks;
    void* block = std::malloc(std::size_t(kLargeBlockBytes) * 4);
    ASSERT_NE(block, nullptr);
    keep(block);
    EXPECT_EQ(mallinfo2().hblks, before + 1);
    std::free(block);
    EXPECT_EQ(mallinfo2().hblks, before); // given back at once
#endif
}

} // namespace
} // namespace tarvik::model
