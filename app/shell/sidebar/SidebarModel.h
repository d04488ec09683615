#pragma once

#include "shell/search/SearchResultsModel.h"
#include "shell/search/WorkspaceSearch.h"
#include "shell/sidebar/SceneRowMenuItems.h"
#include "shell/sidebar/SidebarSceneModel.h"
#include "shell/sidebar/SidebarServices.h"
#include "shell/sidebar/WorldListModel.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::shell {

// The state of one sidebar (the main window's, or the menu-bar panel's): the world it shows, its
// scene lists, the world switcher, the search, the sheets it presents, its context menus and its
// toast. The host owns the selection: it hands its selected world and scene in (setSelection),
// and the sidebar writes them only through the host. Main thread.
class SidebarModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the application")
    // The world shown, and how its header names it (fallbacks while the store does not hold it).
    Q_PROPERTY(QString organizationId READ organizationId NOTIFY organizationChanged)
    Q_PROPERTY(bool hasWorld READ hasWorld NOTIFY organizationChanged)
    Q_PROPERTY(QString worldName READ worldName NOTIFY organizationChanged)
    Q_PROPERTY(QString worldSymbol READ worldSymbol NOTIFY organizationChanged)
    Q_PROPERTY(QString worldTint READ worldTint NOTIFY organizationChanged)
    Q_PROPERTY(bool isGuest READ isGuest NOTIFY organizationChanged)
    Q_PROPERTY(QUrl avatarUrl READ avatarUrl NOTIFY avatarUrlChanged)

    Q_PROPERTY(tarvik::shell::SidebarSceneModel* scenes READ scenes CONSTANT)
    Q_PROPERTY(tarvik::shell::SidebarSceneModel* archivedScenes READ archivedScenes CONSTANT)
    Q_PROPERTY(tarvik::shell::WorldListModel* worlds READ worlds CONSTANT)
    Q_PROPERTY(tarvik::shell::WorldListModel* archivedWorlds READ archivedWorlds CONSTANT)
    Q_PROPERTY(tarvik::shell::WorkspaceSearch* search READ search CONSTANT)
    Q_PROPERTY(tarvik::shell::SearchResultsModel* results READ results CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchQueryChanged)

    Q_PROPERTY(bool showingArchived READ showingArchived WRITE setShowingArchived NOTIFY flagsChanged)
    Q_PROPERTY(
        bool showingOrgSwitcher READ showingOrgSwitcher WRITE setShowingOrgSwitcher NOTIFY flagsChanged)
    Q_PROPERTY(
        bool showingArchivedOrgs READ showingArchivedOrgs WRITE setShowingArchivedOrgs NOTIFY flagsChanged)
    Q_PROPERTY(
        bool showingCreateSheet READ showingCreateSheet WRITE setShowingCreateSheet NOTIFY flagsChanged)
    Q_PROPERTY(bool showingCreateOrgSheet READ showingCreateOrgSheet WRITE setShowingCreateOrgSheet NOTIFY
                   flagsChanged)
    Q_PROPERTY(
        bool showingOrgSettings READ showingOrgSettings WRITE setShowingOrgSettings NOTIFY flagsChanged)
    Q_PROPERTY(bool showingProfile READ showingProfile WRITE setShowingProfile NOTIFY flagsChanged)
    // The world the world settings show: the one whose row menu opened them, else the world shown.
    Q_PROPERTY(QString settingsWorldId READ settingsWorldId NOTIFY flagsChanged)
    // The scenes of the item-bound sheets; empty while none shows.
    Q_PROPERTY(QString settingsSceneId READ settingsSceneId NOTIFY flagsChanged)
    Q_PROPERTY(QString editingSceneId READ editingSceneId NOTIFY flagsChanged)
    Q_PROPERTY(QString movingSceneId READ movingSceneId NOTIFY flagsChanged)
    Q_PROPERTY(QString copyingSceneId READ copyingSceneId NOTIFY flagsChanged)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY flagsChanged)
    Q_PROPERTY(QString transferWorldId READ transferWorldId NOTIFY flagsChanged)

    // The switcher's measured bands and the height they give it.
    Q_PROPERTY(qreal switcherHeaderHeight MEMBER m_switcherHeader NOTIFY switcherHeightChanged)
    Q_PROPERTY(qreal switcherScrollHeight MEMBER m_switcherScroll NOTIFY switcherHeightChanged)
    Q_PROPERTY(qreal switcherFooterHeight MEMBER m_switcherFooter NOTIFY switcherHeightChanged)
    Q_PROPERTY(qreal switcherHeight READ switcherHeight NOTIFY switcherHeightChanged)

    // The toast over the sidebar: a new serial for every toast shown.
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY toastChanged)
    Q_PROPERTY(bool toastIsError READ toastIsError NOTIFY toastChanged)
    Q_PROPERTY(int toastSerial READ toastSerial NOTIFY toastChanged)

  public:
    SidebarModel(SidebarServices& services, SidebarHost& host, QObject* parent = nullptr);
    ~SidebarModel() override;

    // The host's selection, as it changes. A new world starts its refresh.
    void setSelection(const std::optional<QString>& worldId, const std::optional<QString>& sceneId);

    QString organizationId() const { return m_organizationId; }
    std::optional<model::TKScene> organization() const;
    bool hasWorld() const { return organization().has_value(); }
    QString worldName() const;
    QString worldSymbol() const;
    QString worldTint() const;
    bool isGuest() const;
    QUrl avatarUrl() const;

    SidebarSceneModel* scenes() { return &m_scenes; }
    SidebarSceneModel* archivedScenes() { return &m_archivedScenes; }
    WorldListModel* worlds() { return &m_worlds; }
    WorldListModel* archivedWorlds() { return &m_archivedWorlds; }
    WorkspaceSearch* search() { return &m_search; }
    SearchResultsModel* results() { return &m_results; }
    bool isLoading() const { return m_isLoading; }
    bool isRefreshing(const QString& worldId) const { return m_refreshing.contains(worldId); }

    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    bool isSearching() const { return !m_searchQuery.trimmed().isEmpty(); }

    bool showingArchived() const { return m_showingArchived; }
    void setShowingArchived(bool value) { setFlag(m_showingArchived, value); }
    bool showingOrgSwitcher() const { return m_showingOrgSwitcher; }
    void setShowingOrgSwitcher(bool value);
    bool showingArchivedOrgs() const { return m_showingArchivedOrgs; }
    void setShowingArchivedOrgs(bool value) { setFlag(m_showingArchivedOrgs, value); }
    bool showingCreateSheet() const { return m_showingCreateSheet; }
    void setShowingCreateSheet(bool value) { setFlag(m_showingCreateSheet, value); }
    bool showingCreateOrgSheet() const { return m_showingCreateOrgSheet; }
    void setShowingCreateOrgSheet(bool value) { setFlag(m_showingCreateOrgSheet, value); }
    bool showingOrgSettings() const { return m_showingOrgSettings; }
    void setShowingOrgSettings(bool value) {
        if (!value)
            m_settingsWorldId.clear();
        setFlag(m_showingOrgSettings, value);
    }
    QString settingsWorldId() const {
        return m_settingsWorldId.isEmpty() ? m_organizationId : m_settingsWorldId;
    }
    bool showingProfile() const { return m_showingProfile; }
    void setShowingProfile(bool value) { setFlag(m_showingProfile, value); }
    QString settingsSceneId() const { return idOf(m_settingsScene); }
    QString editingSceneId() const { return idOf(m_editingScene); }
    QString movingSceneId() const { return idOf(m_movingScene); }
    QString copyingSceneId() const { return idOf(m_copyingScene); }
    // "Copy <name> to" for the scene being copied.
    QString copyTitle() const;
    // The world of the scene being moved or copied; empty when none.
    QString transferWorldId() const;

    // max(240, header + list + footer) up to 760; 420 while nothing has been measured.
    static qreal switcherHeightFor(qreal header, qreal scroll, qreal footer);
    qreal switcherHeight() const {
        return switcherHeightFor(m_switcherHeader, m_switcherScroll, m_switcherFooter);
    }

    QString toastMessage() const { return m_toastMessage; }
    bool toastIsError() const { return m_toastIsError; }
    int toastSerial() const { return m_toastSerial; }

    // --- actions of the screen -------------------------------------------------------------------
    // A tap on a listed scene: it becomes the host's selected scene.
    Q_INVOKABLE void selectScene(const QString& sceneId);
    Q_INVOKABLE void clearSearch() { setSearchQuery({}); }
    Q_INVOKABLE void toggleOrgSwitcher() { setShowingOrgSwitcher(!m_showingOrgSwitcher); }
    // An active world of the switcher: the host's selected world; the switcher closes.
    Q_INVOKABLE void chooseWorld(const QString& worldId);
    Q_INVOKABLE void newWorld();
    Q_INVOKABLE void openWorldSettings();
    Q_INVOKABLE void openProfile() { setShowingProfile(true); }
    // The plus button and the empty list's button (not for a guest of the world).
    Q_INVOKABLE void createScene();
    // Loads the world list (the switcher's opening and its refresh).
    Q_INVOKABLE void loadWorlds();
    // The refresh action: the world again whatever its age, without placeholder rows.
    Q_INVOKABLE void refresh();
    // A listed scene's Edit Scene sheet (F2 or a double click on its row; not for a guest).
    Q_INVOKABLE void editScene(const QString& sceneId);
    // Closes the item-bound sheets.
    Q_INVOKABLE void closeSceneSheets();

    // The context menu of a scene row: maps with id, title, symbol and destructive, in order.
    Q_INVOKABLE QVariantList sceneMenu(bool archived);
    // The context menu of a world row of the switcher, in the same form ("World Settings" for an
    // active world the viewer is a member of, "Unarchive" for an archived one).
    Q_INVOKABLE QVariantList worldMenu(bool archived, bool viewerIsGuest = false);
    // Runs the entry `action` (an id of sceneMenu or worldMenu) for the row of `id`.
    Q_INVOKABLE void runMenuAction(const QString& action, const QString& id);

    // --- completions of the sheets ---------------------------------------------------------------
    void sceneCreated(const model::TKScene& scene);
    // The New Scene sheet made the scene `sceneId` (the store holds it): it is selected.
    Q_INVOKABLE void sceneCreatedById(const QString& sceneId);
    void worldCreated(const model::TKScene& world);
    // The New World sheet made the world `worldId` (the store holds it): it is selected.
    Q_INVOKABLE void worldCreatedById(const QString& worldId);
    void sceneMoved(const model::TKScene& moved);
    // The Move to World sheet moved the scene `sceneId` out of `previousWorldId` (the store holds
    // it in its new world).
    Q_INVOKABLE void sceneMovedById(const QString& sceneId, const QString& previousWorldId);
    // The world settings deleted the world `worldId` (the store holds it archived): the settings
    // close and, when it was the world shown, the first other world is shown.
    Q_INVOKABLE void worldArchived(const QString& worldId);
    // The Copy to World picker chose the world `worldId` for the scene being copied.
    Q_INVOKABLE void copyPicked(const QString& worldId);

    // refreshOrganization: the world brought up to date in the store; at most one run per world.
    QCoro::Task<void> refreshOrganization(bool force, bool showLoading);

  Q_SIGNALS:
    void organizationChanged();
    void avatarUrlChanged();
    void isLoadingChanged();
    void searchQueryChanged();
    void flagsChanged();
    void switcherHeightChanged();
    void toastChanged();
    // The search field takes the keyboard focus.
    void focusSearchRequested();

  private:
    static QString idOf(const std::optional<model::TKScene>& scene) { return scene ? scene->id : QString(); }
    void setFlag(bool& flag, bool value);
    void setLoading(bool value);
    void showToast(const QString& message, bool error);
    std::optional<model::TKScene> heldScene(const QString& id) const;
    QCoro::Task<void> copyLink(model::TKScene scene);
    QCoro::Task<void> copyTo(model::TKScene scene, QString worldId);
    void onShortcut();
    void followMove(const model::TKScene& moved, const QString& previousWorldId);
    enum class RowKind { Scene, ArchivedScene, World, ArchivedWorld };
    // The menu of the row of `row` (a world for the world kinds), each item running on it.
    std::vector<RowMenuItem> rowMenuItems(RowKind kind, const model::TKScene& row);
    QVariantList menuEntries(RowKind kind);

    SidebarServices& m_services;
    SidebarHost& m_host;
    SidebarSceneModel m_scenes;
    SidebarSceneModel m_archivedScenes;
    WorldListModel m_worlds;
    WorldListModel m_archivedWorlds;
    WorkspaceSearch m_search;
    SearchResultsModel m_results;

    QString m_organizationId;
    std::optional<QString> m_selectedSceneId;
    bool m_isLoading = true;
    QSet<QString> m_refreshing; // worlds whose refresh is running
    QString m_searchQuery;
    bool m_showingArchived = false;
    bool m_showingOrgSwitcher = false;
    bool m_showingArchivedOrgs = false;
    bool m_showingCreateSheet = false;
    bool m_showingCreateOrgSheet = false;
    bool m_showingOrgSettings = false;
    bool m_showingProfile = false;
    std::optional<model::TKScene> m_settingsScene;
    std::optional<model::TKScene> m_editingScene;
    QString m_settingsWorldId;
    std::optional<model::TKScene> m_movingScene;
    std::optional<model::TKScene> m_copyingScene;
    qreal m_switcherHeader = 0;
    qreal m_switcherScroll = 0;
    qreal m_switcherFooter = 0;
    QString m_toastMessage;
    bool m_toastIsError = false;
    int m_toastSerial = 0;
};

} // namespace tarvik::shell
