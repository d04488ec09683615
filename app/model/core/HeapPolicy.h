#pragma once

namespace tarvik::model {

// Sets how the program's heap treats large blocks; called once, when the program's start is over
// (its window's first frame is on screen). Blocks of 128 KiB and more (a reply's body, a parsed
// document's tape, a disk copy's text) get pages of their own and give them back to the system when
// freed. Left to itself, the C library raises that bound to the size of the largest block freed so
// far, up to 32 MiB: after one large scene, such blocks come from the threads' heaps instead, between
// records that live on, and the resident size stays tens of megabytes higher after the work is done.
// What lies free at the end of a heap is kept up to a bound of a few megabytes before it goes back
// to the system. A GL driver that draws on the processor (as under an X server without a graphics
// card) takes some megabytes of blocks for every frame on the render thread and frees them once the
// frame is drawn (between 2 and 4 MiB for a window of 1200 by 800); with the library's default bound
// (128 KiB) they went back at every frame, and every frame, a blink of the caret as much as a step
// of an animation, had its pages mapped and zeroed again (beside a running job's pulsing dot, some
// 400 page faults a frame and two fifths of the render thread's time).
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

// How much may lie free at the end of a heap before it goes back to the system, in bytes.
inline constexpr int kKeptFreeBytes = 8 * 1024 * 1024;

} // namespace tarvik::model
