/*
 * Passes start and stop on to the hooks depending on whether the view is shown; an unset hook is
 * skipped.
 */
#include "shell/main/StreamLifecycle.h"

namespace tarvik::shell {

void StreamLifecycle::hide() {
    if (!m_shown) {
        return;
    }
    // Cleared before the hook runs, so a resume from inside it starts nothing.
    m_shown = false;
    stop();
}

void StreamLifecycle::enteredBackground() {
    if (m_shown) {
        stop();
    }
}

void StreamLifecycle::resume() {
    if (m_shown) {
        start();
    }
}

void StreamLifecycle::start() {
    if (m_hooks.startStream) {
        m_hooks.startStream();
    }
}

void StreamLifecycle::stop() {
    if (m_hooks.stopStream) {
        m_hooks.stopStream();
    }
}

} // namespace tarvik::shell
