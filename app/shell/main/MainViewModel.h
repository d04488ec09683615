#pragma once

#include "shell/main/JobDockModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::shell {

class NavigationCoordinator;
struct ShortcutIntent;

// The main split view's state and its keyboard intents: the selected world and scene, the scenes
// the scene shortcuts count, the job dock, and what each shortcut of the main view does. Main
// thread.
class MainViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the application")
    Q_PROPERTY(QString selectedWorldId READ selectedWorldId NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSceneId READ selectedSceneText NOTIFY selectionChanged)
    Q_PROPERTY(tarvik::shell::JobDockModel* dock READ dock CONSTANT)

  public:
    MainViewModel(NavigationCoordinator& navigation, model::Clock& clock, QObject* parent = nullptr);
    ~MainViewModel() override;

    JobDockModel* dock() { return &m_dock; }

    // The world shown and its scenes in the order the shortcuts count them (archived ones left out).
    void setWorld(const QString& worldId, const QStringList& sceneIds);
    QString selectedWorldId() const { return m_worldId; }
    const QStringList& shortcutScenes() const { return m_scenes; }
    const std::optional<QString>& selectedSceneId() const { return m_sceneId; }
    void setSelectedSceneId(const std::optional<QString>& sceneId);
    Q_INVOKABLE void selectScene(const QString& sceneId) {
        setSelectedSceneId(sceneId.isEmpty() ? std::nullopt : std::optional<QString>(sceneId));
    }

    // Forced reload of the world list and the selected world (the store's, when it is there).
    void setRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    void handleShortcutIntent(const ShortcutIntent& intent);

  Q_SIGNALS:
    void selectionChanged();
    // Close the window (the close shortcut with no job docked).
    void closeWindowRequested();

  private:
    QString selectedSceneText() const { return m_sceneId.value_or(QString()); }
    void cycle(int step);
    void newJob();

    NavigationCoordinator& m_navigation;
    JobDockModel m_dock;
    QString m_worldId;
    QStringList m_scenes;
    std::optional<QString> m_sceneId;
    std::function<void()> m_refresh;
};

} // namespace tarvik::shell
