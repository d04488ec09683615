#pragma once

namespace tarvik::model {

// Sets how the program's heap treats large blocks; called once, when the program's start is over
// (its window's first frame is on screen). Blocks of 128 KiB and more (a reply's body, a parsed
// document's tape, a disk copy's text) get pages of their own and give them back to the system when
// freed. Left to itself, the C library raises that bound to the size of the largest block freed so
// far, up to 32 MiB: after one large scene, such blocks come from the threads' heaps instead, between
// records that live on, and the resident size stays tens of megabytes higher after the work is done.
// The start itself is left to the library's own way: it makes and frees such blocks by the hundred
// (the window's QML, the GL driver's buffers), and pages mapped for each and given back one by one
// (every thread of the program stopped while they go) made it some 20 ms slower. What the start left
// free in the heap is given back here. Does nothing where the C library has no such setting.
void useOwnPagesForLargeBlocks();

// Gives back to the system the pages of the program's heaps that hold nothing any more, wherever
// they lie (the C library by itself gives back only the free end of each heap). For the moment a
// large piece of work has let go of many small records at once: the cells a scene page painted from
// its disk copy, decoded on a reader's thread and replaced by the answer's, leave several megabytes
// of free pages in that thread's heap, which no other thread allocates from. Costs a walk over the
// free memory; does nothing where the C library cannot.
void returnFreePages();

// The bound set above, in bytes.
inline constexpr int kLargeBlockBytes = 128 * 1024;

} // namespace tarvik::model
