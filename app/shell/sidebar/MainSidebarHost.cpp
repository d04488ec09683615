/*
 * Carries the selection both ways: what is picked in the sidebar is written to the main view's
 * model, and that model's selectionChanged brings the selection back to the sidebar through
 * follow.
 */
#include "shell/sidebar/MainSidebarHost.h"

#include "shell/main/MainViewModel.h"
#include "shell/sidebar/SidebarModel.h"

namespace tarvik::shell {

MainSidebarHost::MainSidebarHost(SidebarServices& services, MainViewModel& main, QObject* parent)
    : QObject(parent)
    , m_main(main)
    , m_sidebar(std::make_unique<SidebarModel>(services, *this)) {
    connect(&main, &MainViewModel::selectionChanged, this, &MainSidebarHost::follow);
    // The signal reports only later changes, so the selection that already exists is handed over
    // here.
    follow();
}

MainSidebarHost::~MainSidebarHost() = default;

void MainSidebarHost::follow() {
    const QString world = m_main.selectedWorldId();
    m_sidebar->setSelection(world.isEmpty() ? std::nullopt : std::optional<QString>(world),
                            m_main.selectedSceneId());
}

void MainSidebarHost::selectWorld(const QString& worldId) {
    m_main.selectWorld(worldId);
}

void MainSidebarHost::selectScene(const std::optional<QString>& sceneId) {
    // The compact stack pushes the picked scene's page; the split view selects it.
    if (sceneId && m_main.compact()) {
        m_main.selectScene(*sceneId);
        return;
    }
    m_main.setSelectedSceneId(sceneId);
}

} // namespace tarvik::shell
