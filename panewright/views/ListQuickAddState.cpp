/*
 * Moves a quick-add row between editing, pending and failed, with the host ending each save.
 */
#include "ListQuickAddState.h"

namespace panewright {

void ListQuickAddState::setText(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    m_error.clear();
    Q_EMIT textChanged();
    Q_EMIT stateChanged();
}

void ListQuickAddState::submit() {
    if (!canSubmit())
        return;
    // Set before the signals, so a handler of submitted may call succeed() or fail() at once.
    m_pending = true;
    m_error.clear();
    Q_EMIT stateChanged();
    Q_EMIT submitted(trimmed());
}

void ListQuickAddState::succeed() {
    // Without a running save this does nothing, so a repeated completion is harmless.
    if (!m_pending)
        return;
    m_pending = false;
    m_text.clear();
    Q_EMIT textChanged();
    Q_EMIT stateChanged();
}

void ListQuickAddState::fail(const QString& message) {
    if (!m_pending)
        return;
    m_pending = false;
    m_error = message;
    Q_EMIT stateChanged();
}

} // namespace panewright
