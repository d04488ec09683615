#pragma once

class QQuickWindow;

namespace tarvik::shell {

// With TARVIK_STARTUP_MARKS set in the environment, the program writes two lines to standard error
// as it starts: "tarvik-mark first-frame" once the window's first frame is on screen, and
// "tarvik-mark scenes-drawn" once a frame shows the sidebar's scene list with its rows, fully
// opaque. The speed figures of the real program read them; without the variable nothing is
// connected.
void installStartupMarks(QQuickWindow* window);

} // namespace tarvik::shell
