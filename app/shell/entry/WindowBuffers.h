#pragma once

namespace tarvik::shell {

// The program's windows are drawn without a depth or a stencil buffer. Qt Quick then draws the
// opaque items back to front with the others, in the one pass, instead of sorting them front to
// back against a depth buffer; the picture is the same. Neither buffer then has to be cleared
// and tested in every frame, which under a software renderer (an X server without a graphics
// card) is a tenth of a frame's drawing. The stencil buffer serves only clips that are not
// rectangles in the window's own axes (a clipping item turned by a rotation); the program has
// none: its clips are rectangles, cut by the scissor. A setting the environment already makes
// is left as it is. Called before the first window is made.
void drawWindowsWithoutDepthBuffer();

} // namespace tarvik::shell
