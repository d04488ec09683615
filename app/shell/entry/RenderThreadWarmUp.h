#pragma once

class QQuickWindow;

namespace tarvik::shell {

// Readies the window's render thread for its first frame while the window's own thread lays that
// frame out. The render thread keeps fonts of its own: each font a text of the first frame is drawn
// in is otherwise looked up again (through fontconfig) while the window's thread waits for the
// frame to take its state over. Once the render thread has started (in the window's first polish),
// it is handed the fonts of the texts on show, to load them in its own cache before it is asked
// for the frame. Nothing is drawn differently: the same fonts are loaded, earlier.
void warmUpRenderThread(QQuickWindow* window);

} // namespace tarvik::shell
