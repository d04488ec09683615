/*
 * Turns shortcut events from the navigation coordinator into a highlighted row and a delayed
 * close. Each accepted event starts its own wait, and waits are not cancelled: one that has become
 * outdated finds a different highlight and does nothing.
 */
#include "shell/commands/ShortcutsOverlayState.h"

#include "model/core/Clock.h"
#include "navigation/NavigationCoordinator.h"

namespace tarvik::shell {

ShortcutsOverlayState::ShortcutsOverlayState(navigation::NavigationCoordinator& navigation,
                                             model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_navigation(navigation)
    , m_clock(clock) {
    connect(&m_navigation, &navigation::NavigationCoordinator::shortcutEventChanged, this,
            &ShortcutsOverlayState::onShortcut);
}

ShortcutsOverlayState::~ShortcutsOverlayState() {
    *m_alive = false;
}

void ShortcutsOverlayState::close() {
    m_navigation.setShowingShortcutsOverlay(false);
}

void ShortcutsOverlayState::onShortcut() {
    const auto& event = m_navigation.shortcutEvent();
    if (!event || event->intent.kind == kit::ShortcutIntent::Kind::toggleShortcutsOverlay) {
        return;
    }
    if (m_highlightedId != event->shortcutId) {
        m_highlightedId = event->shortcutId;
        Q_EMIT highlightedIdChanged();
    }
    closeLater(m_alive, event->shortcutId);
}

QCoro::Task<void> ShortcutsOverlayState::closeLater(std::shared_ptr<bool> alive, QString shortcutId) {
    co_await m_clock.sleep(closeDelay);
    // The flag is tested first because the object may be gone after the wait; the coroutine's own
    // shared pointer keeps the flag readable. With shortcut A at 0 ms and B at 200 ms, A's wait
    // ends at 420 without closing and B's closes at 620.
    if (*alive && m_highlightedId == shortcutId) {
        close();
    }
}

} // namespace tarvik::shell
