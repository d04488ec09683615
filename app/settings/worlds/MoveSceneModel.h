#pragma once

#include "model/workspace/TKScene.h"
#include "settings/worlds/WorldSheets.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tarvik::settings::worlds {

// The Move to World sheet's state: the target world, what happens to the scene's account cells,
// the move request, the people who would lose access when the server refuses for them, and the
// error line of any other failure. After a move the store holds the scene in its new world and
// both worlds reload.
class MoveSceneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sceneName READ sceneName NOTIFY sceneChanged)
    // The worlds offered: [{id, name, iconName}], the caller's order, without the scene's own world
    // and archived ones.
    Q_PROPERTY(QVariantList targets READ targets NOTIFY sceneChanged)
    Q_PROPERTY(QString selectedWorldId READ selectedWorldId WRITE setSelectedWorldId NOTIFY stateChanged)
    // "copy" or "disconnect".
    Q_PROPERTY(
        QString accountAssetPolicy READ accountAssetPolicy WRITE setAccountAssetPolicy NOTIFY stateChanged)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY stateChanged)
    Q_PROPERTY(bool canMove READ canMove NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // [{id, name, email}] of the last refused move.
    Q_PROPERTY(QVariantList strandedUsers READ strandedUsers NOTIFY stateChanged)

  public:
    explicit MoveSceneModel(QObject* parent = nullptr);
    MoveSceneModel(WorldSheetServices services, QObject* parent);

    QString sceneName() const { return m_scene ? m_scene->name : QString(); }
    QVariantList targets() const;
    QString selectedWorldId() const { return m_selectedWorldId; }
    void setSelectedWorldId(const QString& id);
    QString accountAssetPolicy() const {
        return m_copy ? QStringLiteral("copy") : QStringLiteral("disconnect");
    }
    void setAccountAssetPolicy(const QString& policy);
    bool isMoving() const { return m_isMoving; }
    bool canMove() const { return !m_isMoving && !m_selectedWorldId.isEmpty(); }
    QString errorMessage() const { return m_errorMessage; }
    QVariantList strandedUsers() const;

    // A fresh sheet for the held scene `sceneId` among the store's worlds that are not archived; the
    // first offered world is chosen. A move still running from an earlier showing goes on.
    Q_INVOKABLE void begin(const QString& sceneId);
    // The same for a scene and world list the caller gives.
    void begin(const model::TKScene& scene, std::vector<model::TKScene> worlds);
    Q_INVOKABLE void move(bool grantAccess);

  Q_SIGNALS:
    void sceneChanged();
    void stateChanged();
    // The move succeeded: the sheet closes (only the showing that asked).
    void finished();
    // The moved scene, as the store holds it, after the store took it.
    void moved(const QString& sceneId);

  private:
    QCoro::Task<void> runMove(model::TKScene scene, QString targetId, bool copy, bool grantAccess,
                              std::uint64_t showing);
    std::vector<model::TKScene> targetWorlds() const;

    std::optional<WorldSheetServices> m_services;
    std::optional<model::TKScene> m_scene;
    std::vector<model::TKScene> m_worlds;
    QString m_selectedWorldId;
    bool m_copy = true;
    bool m_isMoving = false;
    QString m_errorMessage;
    QVariantList m_stranded;
    std::uint64_t m_showing = 0;
};

} // namespace tarvik::settings::worlds
