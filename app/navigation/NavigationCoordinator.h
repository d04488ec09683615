#pragma once

#include "api/AddressLinks.h"
#include "kit/keys/ShortcutRow.h"
#include "model/assets/AppRoute.h"
#include "model/conversation/WebViewMessage.h"
#include "model/workspace/ScheduleConfig.h"
#include "model/workspace/TKScene.h"
#include "navigation/PersistedRouteState.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model

namespace tarvik::navigation {

// The application's router and message board between screens that do not own each other: the
// route the main view is to show next, one-shot requests between screens, the job dock's state and
// the last keyboard shortcut. One instance for the run, built by the start-up object. Main thread.
//
// Every setter stores and signals only when the value changes, except where a comment says so.
class NavigationCoordinator : public QObject, public api::AddressNavigator {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the application")
    Q_PROPERTY(bool showingShortcutsOverlay READ showingShortcutsOverlay WRITE setShowingShortcutsOverlay
                   NOTIFY showingShortcutsOverlayChanged)
    Q_PROPERTY(QString dockedJobId READ dockedJobIdText NOTIFY dockedJobIdChanged)
    Q_PROPERTY(bool hasDockedJob READ hasDockedJob NOTIFY dockedJobIdChanged)
    Q_PROPERTY(int dockGeneration READ dockGeneration NOTIFY dockGenerationChanged)
    Q_PROPERTY(bool jobDockExpandedByUser READ jobDockExpandedByUser WRITE setJobDockExpandedByUser NOTIFY
                   jobDockExpandedByUserChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(bool dockShowsRail READ dockShowsRail NOTIFY dockShowsRailChanged)
    // The cell whose floating sheet is open ("" for none): the sheet's presenter writes it.
    Q_PROPERTY(QString focusedAssetId READ focusedAssetIdText WRITE setFocusedAssetIdText NOTIFY
                   focusedAssetIdChanged)
    // A narrow window shows the main view as one navigation stack.
    Q_PROPERTY(bool compact READ compact NOTIFY compactChanged)
    // The last shortcut, as QML reads it: its row id, its intent's name and its scene number. Each
    // publication changes `shortcutSerial`, so a repeated press is still a change.
    Q_PROPERTY(int shortcutSerial READ shortcutSerial NOTIFY shortcutEventChanged)
    Q_PROPERTY(QString shortcutId READ shortcutIdText NOTIFY shortcutEventChanged)
    Q_PROPERTY(QString shortcutIntent READ shortcutIntentText NOTIFY shortcutEventChanged)
    Q_PROPERTY(int shortcutScene READ shortcutScene NOTIFY shortcutEventChanged)

  public:
    static constexpr QLatin1String persistedRouteKey{"tarvik_persisted_navigation_route_v1"};
    // A docked job shows as a rail in a window at least this wide (or one not yet measured).
    static constexpr double railMinimumWindowWidth = 1240;
    // A measured window narrower than this shows the compact layout: the sidebar's narrowest
    // column and a usable detail column no longer fit side by side.
    static constexpr double compactBelowWindowWidth = 640;

    struct DockedJobRequest {
        QString sceneId;
        QString jobId;
        bool operator==(const DockedJobRequest&) const = default;
    };
    // No equality: every assignment announces.
    struct AssetBrowserRequest {
        QString sceneId;
        std::optional<QString> provider;
        std::optional<QString> assetType;
        bool connect = false;
    };
    // Asks the grid section that shows the cell to open its detail; every request has a fresh id.
    struct OpenCellRequest {
        QUuid id;
        QString assetId;
        bool autoFocus = false;
        bool operator==(const OpenCellRequest&) const = default;
    };
    // A new job's first message on its way from the composer that sent it to the one page opened
    // for it: the docked page of the docking that opens it, or else the next page of a new job of
    // its scene on a stack of pages (the main view's, or the tray panel's).
    struct NewJobStart {
        QString sceneId;
        model::WebViewMessage message;
        std::optional<int> dockGeneration; // the docking; none for a stacked page
    };
    struct ShortcutEvent {
        QUuid id;
        QString shortcutId;
        kit::ShortcutIntent intent;
        bool operator==(const ShortcutEvent&) const = default;
    };

    // Who is signed in when a route is saved: the current user's id and the active account's id.
    struct Identity {
        std::function<std::optional<QString>()> userId;
        std::function<std::optional<QString>()> accountId;
    };
    // The signed-in accounts, for restoring a route saved under another one.
    struct Account {
        QString url; // empty for the built-in server
        QString userId;
        QString id() const { return url + QLatin1Char('|') + userId; }
    };
    struct Accounts {
        std::function<std::vector<Account>()> list;
        // Makes the account active and its cached user (or none) the current user.
        std::function<void(const QString& accountId)> switchTo;
        QString defaultServerURL;
    };

    // The last world, scene and job route of a route list (each may be absent).
    struct RouteSummary {
        std::optional<QString> organizationId;
        std::optional<QString> sceneId;
        std::optional<model::AppRoute> jobRoute;
        bool operator==(const RouteSummary&) const = default;
    };

    // `appDefaults` holds the persisted route (the application's own settings file).
    NavigationCoordinator(model::Settings& appDefaults, model::Clock& clock, Identity identity = {},
                          QObject* parent = nullptr);
    ~NavigationCoordinator() override;

    model::Settings& appDefaults() const { return m_defaults; }

    // --- routes ---------------------------------------------------------------------------------
    const std::optional<std::vector<model::AppRoute>>& pendingRoutes() const { return m_pendingRoutes; }
    void setPendingRoutes(const std::optional<std::vector<model::AppRoute>>& routes);
    void clearPendingRoutes();
    const std::optional<QString>& pendingAssetId() const { return m_pendingAssetId; }
    void setPendingAssetId(const std::optional<QString>& id);

    void navigateToScene(const QString& sceneId, const QString& worldId) override;
    void navigateToOrg(const QString& worldId);
    void navigateToAsset(const QString& assetId, const QString& sceneId, const QString& worldId) override;
    void navigateToJob(const QString& jobId, const QString& sceneId, const QString& worldId);

    // Links of the scheme "tarvik" other than sign-in callbacks, as text: the kind is the host as
    // written, letter case and all, which a QUrl no longer knows.
    Q_INVOKABLE void handleDeepLink(const QString& link);
    // Name → value of the link's query; items without a value are skipped, a later item replaces an
    // earlier one of the same name.
    static std::map<QString, QString> queryParameters(const QUrl& link);

    // --- requests -------------------------------------------------------------------------------
    const std::optional<AssetBrowserRequest>& pendingAssetBrowser() const { return m_pendingAssetBrowser; }
    void setPendingAssetBrowser(const std::optional<AssetBrowserRequest>& request);
    const std::optional<DockedJobRequest>& pendingDockedJob() const { return m_pendingDockedJob; }
    void setPendingDockedJob(const std::optional<DockedJobRequest>& request);
    const std::optional<QUuid>& newJobRequest() const { return m_newJobRequest; }
    void setNewJobRequest(const std::optional<QUuid>& token);
    // A fragment to open inside a cell once it shows (an address link's); every navigate operation
    // clears it.
    const std::optional<api::ViewFragment>& pendingViewFragment() const { return m_pendingViewFragment; }
    void setPendingViewFragment(const std::optional<api::ViewFragment>& fragment) override;
    // The pending fragment when it is `assetId`'s, which is then cleared; nothing otherwise.
    std::optional<QString> takePendingViewFragment(const QString& assetId);
    // The first message of a new job whose page is being opened; a later start replaces it.
    void setNewJobStart(std::optional<NewJobStart> start) { m_newJobStart = std::move(start); }
    // Taken by the page of a new job of `sceneId` as it is made, docked or not: the message when
    // the start was asked for that page, once; nothing for any other page.
    std::optional<model::WebViewMessage> takeNewJobStart(const QString& sceneId, bool docked);
    // What was typed into the composer of the scene's page of a new job (one the chat page has not
    // created yet), for the run only: the page made again where the window's layout moves it, or
    // opened again, starts with it. Empty when none.
    QString newJobText(const QString& sceneId) const { return m_newJobTexts.value(sceneId); }
    // A blank text forgets the scene's.
    void setNewJobText(const QString& sceneId, const QString& text);
    // A page of a new job of the scene closed unsent: the scene's composer takes its draft back.
    void reportUnsentJobReturned(const QString& sceneId) { Q_EMIT unsentJobReturned(sceneId); }
    // At sign-out the new jobs of the account that left go with it: the first message on its way
    // and the texts typed for new jobs.
    void clearNewJobs();
    // A fresh token asks the composer of the docked new job page to take the focus.
    const std::optional<QUuid>& composerFocusRequest() const { return m_composerFocusRequest; }
    void setComposerFocusRequest(const std::optional<QUuid>& token);

    // --- between the scene page, its grid and the job page -----------------------------------------
    // The cell that has the focus, if any.
    const std::optional<QString>& focusedAssetId() const { return m_focusedAssetId; }
    void setFocusedAssetId(const std::optional<QString>& id);
    // The anchors the next new job starts with, until its page takes them.
    const std::optional<std::vector<model::AnchorRef>>& pendingAnchors() const { return m_pendingAnchors; }
    void setPendingAnchors(const std::optional<std::vector<model::AnchorRef>>& anchors);
    const std::optional<OpenCellRequest>& openCellRequest() const { return m_openCellRequest; }
    void setOpenCellRequest(const std::optional<OpenCellRequest>& request);
    // A summary the job page leaves for the composer, until the composer takes it.
    const std::optional<QString>& pendingSummaryText() const { return m_pendingSummaryText; }
    void setPendingSummaryText(const std::optional<QString>& text);

    // --- job dock -------------------------------------------------------------------------------
    const std::optional<QString>& dockedJobId() const { return m_dockedJobId; }
    // Every assignment, also of the current value, clears dockedJobCreatedId.
    void setDockedJobId(const std::optional<QString>& id);
    Q_INVOKABLE void undockJob() { setDockedJobId(std::nullopt); }
    const std::optional<QString>& dockedJobCreatedId() const { return m_dockedJobCreatedId; }
    void setDockedJobCreatedId(const std::optional<QString>& id);
    // A page of "new" in the narrow window's stack made its job: the stack's route names the job.
    void reportStackedJobCreated(const QString& sceneId, const QString& jobId) {
        Q_EMIT stackedJobCreated(sceneId, jobId);
    }
    int dockGeneration() const { return m_dockGeneration; }
    // Always announces.
    void raiseDockGeneration();
    bool jobDockExpandedByUser() const { return m_jobDockExpandedByUser; }
    void setJobDockExpandedByUser(bool value);
    double windowWidth() const { return m_windowWidth; }
    // Logs a "[Dock] " line when the rail's fit flips while a job is docked.
    void setWindowWidth(double width);
    bool dockShowsRail() const;
    static bool railFits(double width) { return width == 0 || width >= railMinimumWindowWidth; }
    static bool compactFits(double width) { return width > 0 && width < compactBelowWindowWidth; }
    bool compact() const { return compactFits(m_windowWidth); }
    bool hasRestoredLaunchDock() const { return m_hasRestoredLaunchDock; }
    void setHasRestoredLaunchDock(bool value) { m_hasRestoredLaunchDock = value; }

    // --- shortcuts ------------------------------------------------------------------------------
    const std::optional<ShortcutEvent>& shortcutEvent() const { return m_shortcutEvent; }
    // Publishes a new event with a fresh id for the row.
    void publishShortcut(const kit::ShortcutRow& row);
    Q_INVOKABLE void publishShortcut(const QString& shortcutId);
    bool showingShortcutsOverlay() const { return m_showingShortcutsOverlay; }
    void setShowingShortcutsOverlay(bool value);

    // --- persisted route ------------------------------------------------------------------------
    bool persistedRouteHasJob() const;
    bool persistedJobMatches(const QString& jobId) const;
    bool persistedSceneMatches(const QString& sceneId) const;
    // Saves world, scene and job of the list (the last of each kind) as the persisted route.
    void persistRoute(const std::vector<model::AppRoute>& routes);
    void saveRouteRecord(const QString& organizationId, const std::optional<QString>& sceneId,
                         const std::optional<QString>& jobId);
    // The stored record, or nothing when none is stored or it does not decode.
    std::optional<PersistedRouteState> persistedRoute() const;

    // --- launch restore and resolution ----------------------------------------------------------
    void setAccounts(Accounts accounts) { m_accounts = std::move(accounts); }
    // An interface-test run restores no route.
    void setUITesting(bool value) { m_uiTesting = value; }
    // The route list to show at launch, from the stored record; may switch the active account to
    // the one the record was saved under. Nothing when no record may be restored.
    std::optional<std::vector<model::AppRoute>> restoredLaunchRoutes();
    static RouteSummary routeSummary(const std::vector<model::AppRoute>& routes);

  Q_SIGNALS:
    void pendingRoutesChanged();
    void pendingAssetIdChanged();
    void pendingAssetBrowserChanged();
    void pendingDockedJobChanged();
    void newJobRequestChanged();
    void pendingViewFragmentChanged();
    void composerFocusRequestChanged();
    void focusedAssetIdChanged();
    void pendingAnchorsChanged();
    void openCellRequestChanged();
    void pendingSummaryTextChanged();
    void dockedJobIdChanged();
    void dockedJobCreatedIdChanged();
    void stackedJobCreated(const QString& sceneId, const QString& jobId);
    void unsentJobReturned(const QString& sceneId);
    void dockGenerationChanged();
    void jobDockExpandedByUserChanged();
    void windowWidthChanged();
    void dockShowsRailChanged();
    void compactChanged();
    void shortcutEventChanged();
    void showingShortcutsOverlayChanged();

  private:
    QString dockedJobIdText() const { return m_dockedJobId.value_or(QString()); }
    QString focusedAssetIdText() const { return m_focusedAssetId.value_or(QString()); }
    void setFocusedAssetIdText(const QString& id) {
        setFocusedAssetId(id.isEmpty() ? std::nullopt : std::optional(id));
    }
    bool hasDockedJob() const { return m_dockedJobId.has_value(); }
    int shortcutSerial() const { return m_shortcutSerial; }
    QString shortcutIdText() const;
    QString shortcutIntentText() const;
    int shortcutScene() const;
    void navigate(std::vector<model::AppRoute> routes, std::optional<QString> assetId);
    void updateRail(bool before);

    model::Settings& m_defaults;
    model::Clock& m_clock;
    Identity m_identity;
    Accounts m_accounts;
    bool m_uiTesting = false;
    std::optional<std::vector<model::AppRoute>> m_pendingRoutes;
    std::optional<QString> m_pendingAssetId;
    std::optional<AssetBrowserRequest> m_pendingAssetBrowser;
    std::optional<DockedJobRequest> m_pendingDockedJob;
    std::optional<QUuid> m_newJobRequest;
    std::optional<NewJobStart> m_newJobStart;
    QHash<QString, QString> m_newJobTexts;
    std::optional<api::ViewFragment> m_pendingViewFragment;
    std::optional<QUuid> m_composerFocusRequest;
    std::optional<QString> m_focusedAssetId;
    std::optional<std::vector<model::AnchorRef>> m_pendingAnchors;
    std::optional<OpenCellRequest> m_openCellRequest;
    std::optional<QString> m_pendingSummaryText;
    std::optional<QString> m_dockedJobId;
    std::optional<QString> m_dockedJobCreatedId;
    int m_dockGeneration = 0;
    bool m_jobDockExpandedByUser = false;
    double m_windowWidth = 0;
    bool m_hasRestoredLaunchDock = false;
    std::optional<ShortcutEvent> m_shortcutEvent;
    int m_shortcutSerial = 0;
    bool m_showingShortcutsOverlay = false;
};

} // namespace tarvik::navigation
