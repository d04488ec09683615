// Large blocks keep pages of their own after a larger one was freed (the C library would otherwise
// serve them from the heap, between records that live on).
#include "model/core/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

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

// The page faults the calling thread has taken so far that found the page in no file.
long threadMinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Exits 0 when the blocks a thread frees at the end of its heap stay mapped for the ones it takes
// next, as a GL driver drawing on the processor takes and frees a few megabytes of blocks for each
// frame on the render thread: the second frame's blocks fault in no page again. Given back at
// once, as before the bound was raised, each of them faulted in all of its pages again.
[[noreturn]] void checkFreedEndStaysMapped() {
    useOwnPagesForLargeBlocks();
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr int kBlocks = 48;
    bool kept = false;
    std::thread render([&kept] {
        std::vector<char*> blocks(kBlocks);
        const auto frame = [&blocks] {
            for (char*& block : blocks) {
                block = static_cast<char*>(std::malloc(kBlock));
                std::memset(block, 1, kBlock);
            }
            for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
                std::free(*block);
        };
        frame();
        const long before = threadMinorFaults();
        frame();
        // Fewer than one fault a block, where each of them has 16 pages.
        kept = threadMinorFaults() - before < kBlocks;
    });
    render.join();
    std::_Exit(kept ? 0 : 1);
}

// The program's resident pages, in bytes.
long residentBytes() {
    long size = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Exits 0 when the free pages between records that live on went back to the system: 32 MiB of
// small records freed but for the last one, which keeps the heap from shrinking at its end.
[[noreturn]] void checkFreePagesGoBack() {
    constexpr std::size_t kRecord = 256;
    constexpr std::size_t kCount = 32 * 1024 * 1024 / kRecord;
    std::vector<char*> records(kCount);
    for (char*& record : records) {
        record = static_cast<char*>(std::malloc(kRecord));
        std::memset(record, 1, kRecord);
    }
    for (std::size_t i = 0; i + 1 < kCount; ++i)
        std::free(records[i]);
    const long before = residentBytes();
    returnFreePages();
    const long after = residentBytes();
    keep(records.back());
    std::_Exit(before - after >= 16L * 1024 * 1024 ? 0 : 1);
}
#endif

TEST(HeapPolicyTest, FreePagesBetweenLiveRecordsGoBackToTheSystem) {
#if !defined(M_MMAP_THRESHOLD) || !defined(__GLIBC__)
    GTEST_SKIP() << "the C library gives no free pages back";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for the C library's heap";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(checkFreePagesGoBack(), ::testing::ExitedWithCode(0), "");
#endif
}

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

TEST(HeapPolicyTest, AFramesWorthOfBlocksFreedAtAHeapsEndStaysMapped) {
#if !defined(M_MMAP_THRESHOLD) || !defined(__GLIBC__)
    GTEST_SKIP() << "the C library has no such setting";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for the C library's heap";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the test program started again: a fresh heap
    EXPECT_EXIT(checkFreedEndStaysMapped(), ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
} // namespace tarvik::model
