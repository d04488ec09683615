#pragma once

class QQuickWindow;

namespace tarvik::shell {

// With TARVIK_STARTUP_MARKS set in the environment, the program writes a line to standard error at
// each step of its start: "tarvik-mark <name> <ms>", where <ms> is the monotonic clock
// (CLOCK_MONOTONIC) in milliseconds at that moment, so a reader can place every step from its own
// clock. installStartupMarks() adds "first-frame" as the window's first frame is swapped onto the
// screen and "scenes-drawn" as the first frame that shows the sidebar's scene list with its rows,
// fully opaque, is swapped, and a line "tarvik-qml-warning <text>" for each warning of the window's
// QML engine from then on. The speed figures of the real program read them; without the variable
// nothing is written or connected.
void installStartupMarks(QQuickWindow* window);

// Writes the mark `name` now (nothing without the variable).
void startupMark(const char* name);

// The clock the marks and the frame times are written on: CLOCK_MONOTONIC, in milliseconds.
double marksClockMs();

} // namespace tarvik::shell
