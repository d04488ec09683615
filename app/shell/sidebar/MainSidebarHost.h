#pragma once

#include "shell/sidebar/SidebarServices.h"

#include <QObject>

#include <memory>

namespace tarvik::shell {

class MainViewModel;
class SidebarModel;

// The main window as a sidebar's host: the selection lives in the main view's model (which keeps
// it in step with the store and the stored world); the sidebar follows it and writes it there.
// Main thread.
class MainSidebarHost final : public QObject, public SidebarHost {
    Q_OBJECT
  public:
    MainSidebarHost(SidebarServices& services, MainViewModel& main, QObject* parent = nullptr);
    ~MainSidebarHost() override;

    SidebarModel& sidebar() { return *m_sidebar; }

    void selectWorld(const QString& worldId) override;
    void selectScene(const std::optional<QString>& sceneId) override;

  private:
    void follow();

    MainViewModel& m_main;
    std::unique_ptr<SidebarModel> m_sidebar;
};

} // namespace tarvik::shell
