#include "shell/main/MainViewModel.h"

#include "shell/navigation/NavigationCoordinator.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

MainViewModel::MainViewModel(NavigationCoordinator& navigation, model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_navigation(navigation)
    , m_dock(navigation, clock) {
    connect(&m_navigation, &NavigationCoordinator::shortcutEventChanged, this, [this] {
        if (const auto& event = m_navigation.shortcutEvent()) {
            handleShortcutIntent(event->intent);
        }
    });
}

MainViewModel::~MainViewModel() = default;

void MainViewModel::setWorld(const QString& worldId, const QStringList& sceneIds) {
    if (m_worldId == worldId && m_scenes == sceneIds) {
        return;
    }
    m_worldId = worldId;
    m_scenes = sceneIds;
    m_dock.setSelectedScene(m_sceneId, m_worldId);
    Q_EMIT selectionChanged();
}

void MainViewModel::setSelectedSceneId(const std::optional<QString>& sceneId) {
    if (m_sceneId == sceneId) {
        return;
    }
    m_sceneId = sceneId;
    m_dock.setSelectedScene(m_sceneId, m_worldId);
    Q_EMIT selectionChanged();
}

void MainViewModel::handleShortcutIntent(const ShortcutIntent& intent) {
    using K = ShortcutIntent::Kind;
    switch (intent.kind) {
    case K::goToScene:
        if (intent.scene >= 1 && intent.scene <= m_scenes.size()) {
            setSelectedSceneId(m_scenes[intent.scene - 1]);
        }
        return;
    case K::nextScene:
        cycle(+1);
        return;
    case K::previousScene:
        cycle(-1);
        return;
    case K::newJob:
        newJob();
        return;
    case K::closeJobOrWindow:
        if (m_navigation.dockedJobId()) {
            m_dock.closeDockedJob();
        } else {
            Q_EMIT closeWindowRequested();
        }
        return;
    case K::toggleJobExpanded:
        if (m_navigation.dockedJobId()) {
            m_dock.toggleExpanded();
        }
        return;
    case K::refresh:
        if (m_refresh) {
            m_refresh();
        }
        return;
    case K::toggleShortcutsOverlay:
        m_navigation.setShowingShortcutsOverlay(!m_navigation.showingShortcutsOverlay());
        return;
    default:
        return; // other screens own the rest
    }
}

void MainViewModel::cycle(int step) {
    if (m_scenes.isEmpty()) {
        return;
    }
    const qsizetype count = m_scenes.size();
    const qsizetype p = m_sceneId ? m_scenes.indexOf(*m_sceneId) : -1;
    if (p < 0) {
        // Nothing (or a scene of another list) selected: forward starts at the first scene,
        // backward at the last.
        setSelectedSceneId(step > 0 ? m_scenes.front() : m_scenes.back());
        return;
    }
    setSelectedSceneId(m_scenes[(p + step + count) % count]);
}

void MainViewModel::newJob() {
    if (m_sceneId) {
        m_navigation.setNewJobRequest(QUuid::createUuid());
        return;
    }
    if (m_scenes.isEmpty()) {
        return;
    }
    const QString first = m_scenes.front();
    m_navigation.setPendingDockedJob(NavigationCoordinator::DockedJobRequest{first, u"new"_s});
    setSelectedSceneId(first);
}

} // namespace tarvik::shell
