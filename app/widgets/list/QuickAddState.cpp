/*
 * Guards the quick-add text through a save: submit() marks it pending and emits it, and the owner
 * answers with succeed() or fail(), which are ignored unless a save is pending.
 */
#include "widgets/list/QuickAddState.h"

namespace tarvik::widgets {

QuickAddState::QuickAddState(QObject* parent)
    : QObject(parent) {}

void QuickAddState::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // An edit makes the last failure message stale.
    setError({});
    Q_EMIT textChanged();
}

QString QuickAddState::trimmed() const {
    // QString::trimmed() removes white space and line breaks at both ends, inner ones stay.
    return m_text.trimmed();
}

void QuickAddState::submit() {
    if (m_pending)
        return;
    const QString text = trimmed();
    if (text.isEmpty())
        return;
    setError({});
    // Pending must be set before the signal: an owner that answers from within its slot would
    // otherwise have its succeed() or fail() ignored.
    setPending(true);
    Q_EMIT submitted(text);
}

void QuickAddState::succeed() {
    if (!m_pending)
        return;
    setPending(false);
    setText({});
}

void QuickAddState::fail(const QString& message) {
    if (!m_pending)
        return;
    setPending(false);
    // An empty error means no failure, so a blank message is replaced.
    setError(message.isEmpty() ? tr("Could not add the item.") : message);
}

void QuickAddState::setPending(bool pending) {
    if (pending == m_pending)
        return;
    m_pending = pending;
    Q_EMIT pendingChanged();
    Q_EMIT textChanged(); // canSubmit
}

void QuickAddState::setError(const QString& error) {
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

} // namespace tarvik::widgets
