#pragma once

#include "shell/sidebar/SidebarServices.h"

#include "model/assets/AppRoute.h"

#include <QObject>
#include <QQmlComponent>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tarvik::model {
class Settings;
}

namespace tarvik::shell {

class MenuBarPanelState;
class SidebarModel;

// The tray panel's navigator: the selected world's sidebar, a scene opened in place, a schedule
// over it and a job as a card. Remembers the selected world ("tarvik_selected_org_id", shared with
// the main window) and the scene last opened ("tarvik_menubar_scene_id"), and reopens that scene
// once per run. Made once and kept for the whole run, so hiding the panel loses nothing. Main
// thread.
class MenuBarViewModel final : public QObject, public SidebarHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the tray panel")
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(bool hasWorld READ hasWorld NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSceneId READ selectedSceneIdText NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedWorldId READ selectedWorldIdText NOTIFY selectionChanged)
    Q_PROPERTY(QString sceneTitle READ sceneTitle NOTIFY selectionChanged)
    Q_PROPERTY(bool showsSchedule READ showsSchedule NOTIFY pagesChanged)
    // The program's scheduled-job page (Shell.scheduledJobPage); null without one.
    Q_PROPERTY(QQmlComponent* scheduledJobPage READ scheduledJobPage NOTIFY scheduledJobPageChanged)
    // The scheduled job of the open schedule page.
    Q_PROPERTY(QString scheduleSceneId READ scheduleSceneId NOTIFY pagesChanged)
    Q_PROPERTY(QString scheduleJobId READ scheduleJobId NOTIFY pagesChanged)
    Q_PROPERTY(QString openJobId READ openJobId NOTIFY pagesChanged)
    Q_PROPERTY(QString openJobSceneId READ openJobSceneId NOTIFY pagesChanged)
    Q_PROPERTY(tarvik::shell::SidebarModel* sidebar READ sidebar CONSTANT)
    Q_PROPERTY(tarvik::shell::MenuBarPanelState* panel READ panel CONSTANT)
    // The pin button as the panel's state draws it.
    Q_PROPERTY(QString pinSymbol READ pinSymbol NOTIFY pinChanged)
    Q_PROPERTY(QString pinHelp READ pinHelp NOTIFY pinChanged)
    Q_PROPERTY(bool pinAccented READ pinAccented NOTIFY pinChanged)

  public:
    static constexpr QLatin1String selectedWorldKey{"tarvik_selected_org_id"};
    static constexpr QLatin1String sceneKey{"tarvik_menubar_scene_id"};

    // What the view does outside itself.
    struct Outside {
        std::function<bool()> signedIn;
        std::function<void()> signOut; // the active account, when there is one
        std::function<void()> openMainWindow;
        std::function<void()> hidePanel;
        std::function<void()> quit;
    };

    // The job shown as a card; identified by "<scene>/<job>".
    struct JobCard {
        QString sceneId;
        QString jobId;
        QString identity() const { return sceneId + u'/' + jobId; }
        friend bool operator==(const JobCard&, const JobCard&) = default;
    };

    MenuBarViewModel(SidebarServices& services, model::Settings& appDefaults, MenuBarPanelState& panel,
                     Outside outside, QObject* parent = nullptr);
    ~MenuBarViewModel() override;

    bool signedIn() const { return m_outside.signedIn && m_outside.signedIn(); }
    bool hasWorld() const { return m_selectedOrg.has_value(); }
    const std::optional<model::TKScene>& selectedOrg() const { return m_selectedOrg; }
    const std::optional<model::TKScene>& selectedScene() const { return m_selectedScene; }
    // The store's current copy of the open scene, or the scene as last known.
    QString sceneTitle() const;
    bool showsSchedule() const;
    const std::optional<model::AppRoute>& openRoute() const { return m_openRoute; }
    QQmlComponent* scheduledJobPage() const;
    QString scheduleSceneId() const { return showsSchedule() ? m_openRoute->sceneId : QString(); }
    QString scheduleJobId() const { return showsSchedule() ? m_openRoute->jobId : QString(); }
    const std::optional<JobCard>& openJob() const { return m_openJob; }
    QString openJobId() const { return m_openJob ? m_openJob->jobId : QString(); }
    QString openJobSceneId() const { return m_openJob ? m_openJob->sceneId : QString(); }
    SidebarModel* sidebar() { return m_sidebar.get(); }
    MenuBarPanelState* panel() { return &m_panel; }
    QString pinSymbol() const;
    QString pinHelp() const;
    bool pinAccented() const;

    // SidebarHost
    void selectWorld(const QString& worldId) override;
    void selectScene(const std::optional<QString>& sceneId) override;
    bool usesNavigationLinks() const override { return true; }
    void showOnlySceneDetail(const QString& sceneId) override;

    // A route the scene page pushes: a job opens as a card, anything else is kept as the open route.
    void pushRoute(const model::AppRoute& route);

    Q_INVOKABLE void back() { showScene(std::nullopt); }
    Q_INVOKABLE void closeSchedule();
    Q_INVOKABLE void closeJob();
    // A run of the open schedule: its job opens as a card over it.
    Q_INVOKABLE void openJobCard(const QString& sceneId, const QString& jobId);
    Q_INVOKABLE void pressPin();
    // Esc in the panel: hides it, pinned or not.
    Q_INVOKABLE void closePanel();
    Q_INVOKABLE void openMainWindow();
    // Brings the main window forward, then 0.3 s later asks every sidebar to open its settings.
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void quit();

  Q_SIGNALS:
    void signedInChanged();
    void selectionChanged();
    void pagesChanged();
    void scheduledJobPageChanged();
    void pinChanged();

  public Q_SLOTS:
    // The store's world or scene lists changed (also called once when the view first shows).
    void syncOrgSelection();
    void restoreLastScene();
    void updateSignedIn() { Q_EMIT signedInChanged(); }

  private:
    QString selectedSceneIdText() const { return m_selectedScene ? m_selectedScene->id : QString(); }
    QString selectedWorldIdText() const { return m_selectedOrg ? m_selectedOrg->id : QString(); }
    std::vector<model::TKScene> scenes() const;
    void setSelectedOrg(const std::optional<model::TKScene>& world);
    void showScene(const std::optional<model::TKScene>& scene);
    void setPages(std::optional<model::AppRoute> route, std::optional<JobCard> job);
    void selectionToSidebar();
    QCoro::Task<void> settingsLater();

    SidebarServices& m_services;
    model::Settings& m_appDefaults;
    MenuBarPanelState& m_panel;
    Outside m_outside;
    std::unique_ptr<SidebarModel> m_sidebar;
    std::optional<model::TKScene> m_selectedOrg;
    std::optional<model::TKScene> m_selectedScene;
    std::optional<model::AppRoute> m_openRoute;
    std::optional<JobCard> m_openJob;
    bool m_openedLastScene = false;
    QStringList m_worldIds; // the active worlds' ids as last seen
    QStringList m_sceneIds; // the selected world's scene ids as last seen
};

} // namespace tarvik::shell
