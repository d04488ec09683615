#include "HeapPolicy.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tarvik::model {

void useOwnPagesForLargeBlocks() {
#if defined(M_MMAP_THRESHOLD)
    // Setting the bound fixes it: the library no longer moves it after a large block is freed.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

} // namespace tarvik::model
