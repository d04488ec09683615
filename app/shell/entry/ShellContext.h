#pragma once

#include "navigation/NavigationCoordinator.h"
#include "shell/commands/ShortcutsOverlayState.h"
#include "shell/main/MainViewModel.h"
#include "shell/main/WorldSceneTexts.h"
#include "shell/sidebar/SidebarModel.h"
#include "shell/updater/UpdaterService.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;
class QQmlEngine;
class QJSEngine;

namespace tarvik::shell {

// What the shell's QML reads of the application: whether someone is signed in, the coordinator,
// the menus and overlay rows of the shortcut table and the server's documentation links. The
// start-up object (or a test) builds one and installs it before QML loads. Main thread.
class ShellContext : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    // The size the main window opens at (Main.qml): the root view made ahead of it is made at it.
    Q_PROPERTY(QSize windowSizeAtStart READ windowSizeAtStartProperty CONSTANT)
    Q_PROPERTY(tarvik::navigation::NavigationCoordinator* navigation READ navigation CONSTANT)
    Q_PROPERTY(tarvik::shell::MainViewModel* main READ main CONSTANT)
    // Null where no updater runs (tests of other screens).
    Q_PROPERTY(tarvik::shell::UpdaterService* updater READ updater NOTIFY updaterChanged)
    Q_PROPERTY(QString serverURL READ serverURL NOTIFY serverURLChanged)
    Q_PROPERTY(tarvik::shell::WorldSceneTexts texts READ texts CONSTANT)
    // The sign-in screen's view model (a LoginViewModel), made afresh for every signed-out showing.
    Q_PROPERTY(QObject* login READ login NOTIFY loginChanged)
    // The main window's sidebar; null where no store runs (tests of other screens).
    Q_PROPERTY(tarvik::shell::SidebarModel* sidebar READ sidebar NOTIFY sidebarChanged)
    // The page of a scheduled job (properties sceneId and jobId, signal dismissed), which the
    // program's window sets; null where the program has none (the shell's placeholder shows).
    Q_PROPERTY(QQmlComponent* scheduledJobPage READ scheduledJobPage WRITE setScheduledJobPage NOTIFY
                   scheduledJobPageChanged)
    // The program's job page for the tray panel's card (null: a placeholder). The program's window
    // sets it; the shell does not know the job page.
    Q_PROPERTY(QQmlComponent* jobCard READ jobCard WRITE setJobCard NOTIFY jobCardChanged)
    // The program's scene page for the tray panel (properties sceneId and worldId; null: a
    // placeholder). The program's window sets it; the shell does not know the scene page.
    Q_PROPERTY(QQmlComponent* panelScenePage READ panelScenePage WRITE setPanelScenePage NOTIFY
                   panelScenePageChanged)
    // The program's scene settings sheet for the sidebar (properties sceneId and shown, signals
    // dismissed and archived); null: a placeholder. The program's window sets it.
    Q_PROPERTY(
        QQmlComponent* sceneSettings READ sceneSettings WRITE setSceneSettings NOTIFY sceneSettingsChanged)
    // The program's New Scene sheet for the sidebar (properties organizationId and shown, signals
    // dismissed and created(sceneId)); null: a placeholder. The program's window sets it.
    Q_PROPERTY(QQmlComponent* createSceneSheet READ createSceneSheet WRITE setCreateSceneSheet NOTIFY
                   createSceneSheetChanged)
    // The program's Edit Scene sheet (properties sceneId and shown, signal dismissed); null: the
    // sidebar offers no editing. The program's window sets it.
    Q_PROPERTY(QQmlComponent* editSceneSheet READ editSceneSheet WRITE setEditSceneSheet NOTIFY
                   editSceneSheetChanged)
    // The program's profile sheet for the sidebar (property shown, signal dismissed); null: a
    // placeholder. The program's window sets it.
    Q_PROPERTY(QQmlComponent* profileSheet READ profileSheet WRITE setProfileSheet NOTIFY profileSheetChanged)
    // The program's New World sheet (property shown, signals dismissed and created(worldId));
    // null: a placeholder. The program's window sets it.
    Q_PROPERTY(QQmlComponent* createWorldSheet READ createWorldSheet WRITE setCreateWorldSheet NOTIFY
                   createWorldSheetChanged)
    // The program's world settings page (properties worldId and shown, signals dismissed and
    // archived); null: a placeholder. The program's window sets it.
    Q_PROPERTY(QQmlComponent* worldSettingsSheet READ worldSettingsSheet WRITE setWorldSettingsSheet NOTIFY
                   worldSettingsSheetChanged)
    // The program's other-world picker (properties title, excludingWorldId, pick and shown, signals
    // picked(id) and dismissed); null: a placeholder. The program's window sets it.
    Q_PROPERTY(QQmlComponent* worldPickerSheet READ worldPickerSheet WRITE setWorldPickerSheet NOTIFY
                   worldPickerSheetChanged)
    // The program's Move to World sheet (properties sceneId and shown, signals dismissed and
    // moved(sceneId)); null: a placeholder. The program's window sets it.
    Q_PROPERTY(QQmlComponent* moveSceneSheet READ moveSceneSheet WRITE setMoveSceneSheet NOTIFY
                   moveSceneSheetChanged)

  public:
    ShellContext(navigation::NavigationCoordinator& navigation, model::Clock& clock, QObject* parent);
    ~ShellContext() override;

    static ShellContext* create(QQmlEngine*, QJSEngine*);
    void install();
    static ShellContext* installed();

    static constexpr QSize windowSizeAtStart{1200, 800};
    QSize windowSizeAtStartProperty() const { return windowSizeAtStart; }

    bool signedIn() const { return m_signedIn; }
    void setSignedIn(bool value);
    navigation::NavigationCoordinator* navigation() const { return &m_navigation; }
    MainViewModel* main() { return &m_main; }
    UpdaterService* updater() const { return m_updater; }
    void setUpdater(UpdaterService* updater) {
        m_updater = updater;
        Q_EMIT updaterChanged();
    }
    QQmlComponent* jobCard() const { return m_jobCard.data(); }
    void setJobCard(QQmlComponent* card) {
        if (card == m_jobCard)
            return;
        m_jobCard = card;
        Q_EMIT jobCardChanged();
    }
    QQmlComponent* panelScenePage() const { return m_panelScenePage.data(); }
    void setPanelScenePage(QQmlComponent* page) {
        if (page == m_panelScenePage)
            return;
        m_panelScenePage = page;
        Q_EMIT panelScenePageChanged();
    }
    QQmlComponent* sceneSettings() const { return m_sceneSettings.data(); }
    void setSceneSettings(QQmlComponent* sheet) {
        if (sheet == m_sceneSettings)
            return;
        m_sceneSettings = sheet;
        Q_EMIT sceneSettingsChanged();
    }
    QQmlComponent* createSceneSheet() const { return m_createSceneSheet.data(); }
    void setCreateSceneSheet(QQmlComponent* sheet) {
        if (sheet == m_createSceneSheet)
            return;
        m_createSceneSheet = sheet;
        Q_EMIT createSceneSheetChanged();
    }
    QQmlComponent* editSceneSheet() const { return m_editSceneSheet.data(); }
    void setEditSceneSheet(QQmlComponent* sheet) {
        if (sheet == m_editSceneSheet)
            return;
        m_editSceneSheet = sheet;
        Q_EMIT editSceneSheetChanged();
    }
    QQmlComponent* profileSheet() const { return m_profileSheet.data(); }
    void setProfileSheet(QQmlComponent* sheet) {
        if (sheet == m_profileSheet)
            return;
        m_profileSheet = sheet;
        Q_EMIT profileSheetChanged();
    }
    QQmlComponent* moveSceneSheet() const { return m_moveSceneSheet.data(); }
    void setMoveSceneSheet(QQmlComponent* sheet) {
        if (sheet == m_moveSceneSheet)
            return;
        m_moveSceneSheet = sheet;
        Q_EMIT moveSceneSheetChanged();
    }
    QQmlComponent* worldPickerSheet() const { return m_worldPickerSheet.data(); }
    void setWorldPickerSheet(QQmlComponent* sheet) {
        if (sheet == m_worldPickerSheet)
            return;
        m_worldPickerSheet = sheet;
        Q_EMIT worldPickerSheetChanged();
    }
    QQmlComponent* worldSettingsSheet() const { return m_worldSettingsSheet.data(); }
    void setWorldSettingsSheet(QQmlComponent* sheet) {
        if (sheet == m_worldSettingsSheet)
            return;
        m_worldSettingsSheet = sheet;
        Q_EMIT worldSettingsSheetChanged();
    }
    QQmlComponent* createWorldSheet() const { return m_createWorldSheet.data(); }
    void setCreateWorldSheet(QQmlComponent* sheet) {
        if (sheet == m_createWorldSheet)
            return;
        m_createWorldSheet = sheet;
        Q_EMIT createWorldSheetChanged();
    }
    // The behaviour of one showing of the shortcuts overlay (owned by the caller: QML collects it).
    Q_INVOKABLE tarvik::shell::ShortcutsOverlayState* newOverlayState();
    QString serverURL() const { return m_serverURL; }
    static WorldSceneTexts texts() { return WorldSceneTexts::shared(); }
    QObject* login() const { return m_login; }
    QQmlComponent* scheduledJobPage() const { return m_scheduledJobPage; }
    void setScheduledJobPage(QQmlComponent* page) {
        if (page == m_scheduledJobPage)
            return;
        m_scheduledJobPage = page;
        Q_EMIT scheduledJobPageChanged();
    }
    void setLogin(QObject* login);
    SidebarModel* sidebar() const { return m_sidebar; }
    void setSidebar(SidebarModel* sidebar) {
        m_sidebar = sidebar;
        Q_EMIT sidebarChanged();
    }
    void setServerURL(const QString& url);

    // The rows of one menu ("file", "view", "compose", "go", "help"), in table order: maps with
    // id, title, sequence (QKeySequence text) and caps.
    Q_INVOKABLE QVariantList menuRows(const QString& menu) const;
    // The overlay's groups in their order: maps with title (upper-cased heading) and rows.
    Q_INVOKABLE QVariantList overlayGroups() const;
    // The key caps of one row (nothing for an unknown id).
    Q_INVOKABLE QStringList keyCaps(const QString& shortcutId) const;
    // The server's documentation pages; an empty URL when the address does not form a valid one.
    Q_INVOKABLE QUrl documentationURL(const QString& path) const;
    // Puts the root view the start made ahead of the window (see ShellApplication) into `place`, as
    // its child in both trees (it goes with `place`), and gives it: once, to the first window that
    // asks. Null when there is none left; the window then makes its own.
    Q_INVOKABLE QQuickItem* placeRootView(QQuickItem* place);
    // Kept until a window takes it, and destroyed with this context if none does.
    void setRootViewAhead(QQuickItem* view);
    // Opens an http(s) address with the system.
    Q_INVOKABLE void openExternal(const QUrl& url) const;

  Q_SIGNALS:
    void signedInChanged();
    void serverURLChanged();
    void updaterChanged();
    void loginChanged();
    void sidebarChanged();
    void scheduledJobPageChanged();
    void jobCardChanged();
    void panelScenePageChanged();
    void sceneSettingsChanged();
    void createSceneSheetChanged();
    void editSceneSheetChanged();
    void profileSheetChanged();
    void createWorldSheetChanged();
    void worldSettingsSheetChanged();
    void worldPickerSheetChanged();
    void moveSceneSheetChanged();

  private:
    navigation::NavigationCoordinator& m_navigation;
    model::Clock& m_clock;
    MainViewModel m_main;
    UpdaterService* m_updater = nullptr;
    SidebarModel* m_sidebar = nullptr;
    QPointer<QQmlComponent> m_jobCard;
    QPointer<QQmlComponent> m_panelScenePage;
    QPointer<QQmlComponent> m_sceneSettings;
    QPointer<QQmlComponent> m_createSceneSheet;
    QPointer<QQmlComponent> m_editSceneSheet;
    QPointer<QQmlComponent> m_profileSheet;
    QPointer<QQmlComponent> m_createWorldSheet;
    QPointer<QQmlComponent> m_worldSettingsSheet;
    QPointer<QQmlComponent> m_worldPickerSheet;
    QPointer<QQmlComponent> m_moveSceneSheet;
    bool m_signedIn = false;
    QString m_serverURL;
    QPointer<QObject> m_login;
    QPointer<QQuickItem> m_rootViewAhead;
    QPointer<QQmlComponent> m_scheduledJobPage;
};

} // namespace tarvik::shell
