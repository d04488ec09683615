#pragma once

#include "scene/page/ScenePageActions.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tarvik::scene {

// The scene page's two confirmations: a widget item action that asks before it runs, and the delete
// of a cell for good. Each holds what waits for the answer; the alert shows while it waits and goes
// when the person answers or dismisses it. What runs on a yes is the page's. Main thread.
class ScenePageConfirmations : public QObject {
    Q_OBJECT

  public:
    using PendingItemAction = ScenePageActions::PendingItemAction;

    void askItemAction(PendingItemAction pending);
    void askDelete(const model::Asset& cell);
    // Yes: what waited, taken (none when nothing did).
    std::optional<PendingItemAction> takeItemAction();
    std::optional<model::Asset> takeDelete();
    void cancelItemAction();
    void cancelDelete();
    // The alert went away (after a button or by itself).
    void dismissed();

    const std::optional<PendingItemAction>& pendingAction() const { return m_pendingAction; }
    const std::optional<model::Asset>& pendingDeleteAsset() const { return m_pendingDeleteAsset; }
    bool showingPendingActionAlert() const { return m_showingPendingActionAlert && m_pendingAction; }
    QString pendingActionTitle() const;
    QString pendingActionMessage() const;
    bool pendingActionDestructive() const;
    bool showingDeleteAlert() const { return m_showingDeleteAlert && m_pendingDeleteAsset; }
    QString deleteAlertTitle() const;
    static QString deleteAlertMessage();

  Q_SIGNALS:
    void changed();

  private:
    std::optional<PendingItemAction> m_pendingAction;
    bool m_showingPendingActionAlert = false;
    std::optional<model::Asset> m_pendingDeleteAsset;
    bool m_showingDeleteAlert = false;
};

} // namespace tarvik::scene
