#include "HeapPolicy.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tarvik::model {

void useOwnPagesForLargeBlocks() {
#if defined(M_MMAP_THRESHOLD)
    // Setting the bound fixes it: the library no longer moves it after a large block is freed.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    // The library raised the bound of what it keeps free at a heap's end along with the other, as
    // blocks of the start were freed: fixed too, with room for a frame of the GL driver's blocks
    // (see the header), and what the start left free goes back.
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    malloc_trim(0);
#endif
}

void returnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace tarvik::model
