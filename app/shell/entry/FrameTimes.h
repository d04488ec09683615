#pragma once

class QQuickWindow;

namespace tarvik::shell {

// With TARVIK_FRAME_TIMES set in the environment, the program writes one line to standard error for
// each frame its window swaps onto the screen, from the render loop's own steps:
//
//   tarvik-frame <request> <polished> <sync> <synced> <render> <rendered> <swapped>
//
// each the monotonic clock (CLOCK_MONOTONIC) in milliseconds: the window's thread taking up the
// frame's update request and having polished the items, handing the frame over (both 0 when the
// frame came without a request, an expose), the start and end of the scene's synchronisation into
// the render thread (which may first finish the frame before), the start and end of its rendering,
// and the swap. And one line for each wheel event the window's thread takes up:
//
//   tarvik-input wheel <made> <delivered>
//
// when the display server made the event (its timestamp, on the same clock where the server keeps
// it so, as X servers and compositors do; else the delivery time) and when the window took it.
// The speed figures of scrolling read them; without the variable nothing is written or connected.
void installFrameTimes(QQuickWindow* window);

} // namespace tarvik::shell
