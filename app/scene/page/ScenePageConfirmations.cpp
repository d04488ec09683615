/*
 * Holds one pending item action and one pending delete, each beside a flag saying its alert was
 * raised. Asking sets both, taking or cancelling empties only the pending value, and dismissing
 * lowers only the flags. An alert shows while both are set, so either step hides it. Asking again
 * replaces what waited.
 */
#include "scene/page/ScenePageConfirmations.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

void ScenePageConfirmations::askItemAction(PendingItemAction pending) {
    m_pendingAction = std::move(pending);
    m_showingPendingActionAlert = true;
    Q_EMIT changed();
}

void ScenePageConfirmations::askDelete(const model::Asset& cell) {
    m_pendingDeleteAsset = cell;
    m_showingDeleteAlert = true;
    Q_EMIT changed();
}

std::optional<ScenePageConfirmations::PendingItemAction> ScenePageConfirmations::takeItemAction() {
    if (!m_pendingAction)
        return std::nullopt;
    // Emptied before the signal, so listeners already see nothing pending and a second yes gets
    // none.
    auto pending = std::exchange(m_pendingAction, std::nullopt);
    Q_EMIT changed();
    return pending;
}

std::optional<model::Asset> ScenePageConfirmations::takeDelete() {
    if (!m_pendingDeleteAsset)
        return std::nullopt;
    auto cell = std::exchange(m_pendingDeleteAsset, std::nullopt);
    Q_EMIT changed();
    return cell;
}

void ScenePageConfirmations::cancelItemAction() {
    m_pendingAction.reset();
    Q_EMIT changed();
}

void ScenePageConfirmations::cancelDelete() {
    m_pendingDeleteAsset.reset();
    Q_EMIT changed();
}

// What waits is kept, so a take still works when the alert closes before the button's handler
// runs.
void ScenePageConfirmations::dismissed() {
    m_showingPendingActionAlert = false;
    m_showingDeleteAlert = false;
    Q_EMIT changed();
}

QString ScenePageConfirmations::pendingActionTitle() const {
    return m_pendingAction ? m_pendingAction->action.name : u"Confirm"_s;
}

QString ScenePageConfirmations::pendingActionMessage() const {
    if (!m_pendingAction || !m_pendingAction->action.confirm)
        return u"Are you sure?"_s;
    return *m_pendingAction->action.confirm;
}

bool ScenePageConfirmations::pendingActionDestructive() const {
    return m_pendingAction && m_pendingAction->action.destructive.value_or(false);
}

QString ScenePageConfirmations::deleteAlertTitle() const {
    // A cell named Notes gives "Delete Notes?".
    return u"Delete "_s + (m_pendingDeleteAsset ? m_pendingDeleteAsset->name : QString()) + u'?';
}

QString ScenePageConfirmations::deleteAlertMessage() {
    return u"This will permanently delete the "_s + u"Cell"_s.toLower() + u". This can't be undone."_s;
}

} // namespace tarvik::scene
