/*
 * Keeps two flags in memory and signals each only when it changes; the pin flag starts from the
 * stored setting, or as unpinned when none is stored.
 */
#include "shell/tray/MenuBarPanelState.h"

#include "model/core/Settings.h"

namespace tarvik::shell {

MenuBarPanelState::MenuBarPanelState(model::Settings& appDefaults, QObject* parent)
    : QObject(parent)
    , m_appDefaults(appDefaults)
    , m_pinned(appDefaults.flag(pinnedKey).value_or(false)) {}

void MenuBarPanelState::setPinned(bool pinned) {
    // Stored before the comparison, so assigning the current value still writes the setting.
    m_appDefaults.setFlag(pinnedKey, pinned);
    if (m_pinned == pinned) {
        return;
    }
    m_pinned = pinned;
    Q_EMIT isPinnedChanged();
}

void MenuBarPanelState::setTornOff(bool tornOff) {
    if (m_tornOff == tornOff) {
        return;
    }
    m_tornOff = tornOff;
    Q_EMIT isTornOffChanged();
}

} // namespace tarvik::shell
