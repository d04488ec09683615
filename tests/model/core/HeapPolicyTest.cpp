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

#if defined(M_MMAP_THRESHOLD) && !defined(__SANITIZE_ADDRESS__)
// Keeps the compiler from dropping an allocation that nothing reads.
void keep(void* pointer) {
    asm volatile("" : : "g"(pointer) : "memory");
}

// Exits 0 when a large block got pages of its own after a larger one was freed, and was given back
// when freed. Run in a process of its own: a request is served from the heap whenever a free region
// there holds it, whatever the bound, and the tests before this one leave such regions.
[[noreturn]] void checkLargeBlocks() {
    useOwnPagesForLargeBlocks();
    void* larger = std::malloc(8 * 1024 * 1024);
    keep(larger);
    std::free(larger);
    const auto before = mallinfo2().hblks;
    void* block = std::malloc(std::size_t(kLargeBlockBytes) * 4);
    keep(block);
    const bool ownPages = mallinfo2().hblks == before + 1;
    std::free(block);
    const bool givenBack = mallinfo2().hblks == before;
    std::_Exit(ownPages && givenBack ? 0 : 1);
}
#endif

TEST(HeapPolicyTest, ALargeBlockHasPagesOfItsOwnAfterALargerOneWasFreed) {
#if !defined(M_MMAP_THRESHOLD)
    GTEST_SKIP() << "the C library has no such setting";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for the C library's heap";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the test program started again: a fresh heap
    EXPECT_EXIT(checkLargeBlocks(), ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
} // namespace tarvik::model
