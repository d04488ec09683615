#pragma once
// The bridge of one web widget page: keeps its web view on the widget's URL without reloading when
// nothing that matters changed, reports loading, retries failed loads (2, 4, 8 … 60 s, without
// limit, reset by a finished load), reloads after a crash with the scroll position kept, polices
// links and new windows, and handles the page's "tarvikWidget" messages (only from the main frame of
// the page it shows; the chrome and session messages only while that page is an app-server page).
//
// QML: a WebEngineView with the widget profile and `Component.onCompleted: bridge.attach(view)`;
// the inputs are bound properties; `onFileDialogRequested: (r) => bridge.answerFileDialog(r)`.
// Tests attach a QWebEnginePage instead.
#include "widgets/web/bridge/FileTransferWebDelegate.h"
#include "widgets/web/page/WidgetPageScripts.h"
#include "widgets/web/page/WidgetScrollState.h"
#include "widgets/web/widget/WidgetWebEnvironment.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tarvik::widgets::web {

class PageBridge;

class WidgetWebBridge : public FileTransferWebDelegate {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY inputsChanged)
    Q_PROPERTY(bool interactive MEMBER m_interactive NOTIFY inputsChanged)
    Q_PROPERTY(QString assetId READ assetIdText WRITE setAssetIdText NOTIFY inputsChanged)
    Q_PROPERTY(bool hostsChrome MEMBER m_inputHostsChrome NOTIFY inputsChanged)
    Q_PROPERTY(bool selectionEnabled MEMBER m_selectionEnabled NOTIFY inputsChanged)
    Q_PROPERTY(
        QVariantList selectedAnchors READ selectedAnchorList WRITE setSelectedAnchorList NOTIFY inputsChanged)
    // A language code, or null/undefined for none.
    Q_PROPERTY(QVariant translateLanguage READ translateLanguageValue WRITE setTranslateLanguageValue NOTIFY
                   inputsChanged)
    Q_PROPERTY(QString refreshToken READ refreshTokenText WRITE setRefreshTokenText NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

  public:
    static constexpr QLatin1String handlerName{"tarvikWidget"};
    static constexpr int timeoutSeconds = 60;

    explicit WidgetWebBridge(QObject* parent = nullptr);
    WidgetWebBridge(WidgetWebEnvironment environment, QObject* parent);
    ~WidgetWebBridge() override;

    // --- inputs (C++ form) ---
    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url);
    std::optional<QString> assetId() const { return m_inputAssetId; }
    void setAssetId(const std::optional<QString>& id);
    void setInteractive(bool interactive) { m_interactive = interactive; }
    void setHostsChrome(bool hosts) { m_inputHostsChrome = hosts; }
    void setSelection(bool enabled, std::vector<WebSelectedAnchor> anchors);
    void setTranslateLanguage(const std::optional<QString>& language) { m_translateLanguage = language; }
    void setRefreshToken(const std::optional<QString>& token) { m_refreshToken = token; }
    void setLiveCamera(const std::optional<MapCamera>& camera) { m_liveCamera = camera; }

    // The create step: configures the view (scripts, handler) and starts the first load. Later input
    // changes run update() (queued, once per burst; tests call it directly).
    Q_INVOKABLE void attach(QObject* view);
    Q_INVOKABLE void update();
    // The tear-down step: unregisters from the chrome host, stops loading and detaches.
    Q_INVOKABLE void tearDown();

    bool loading() const { return m_loading; }
    int retryAttempt() const { return m_retryAttempt; }
    WidgetScrollState lastKnownScrollState() const { return m_lastKnownScroll; }
    std::optional<WidgetScrollState> pendingScrollRestore() const { return m_pendingRestore; }
    QObject* view() const { return m_view; }
    PageBridge* pageBridge() const { return m_pageBridge; }

    // Whether a navigation is allowed to go on inside the widget (opens the link elsewhere when not).
    bool allowNavigation(const QUrl& target, bool linkActivated, bool mainFrame);
    // New windows are never made: the URL opens in the application or the browser.
    void openNewWindow(const QUrl& target);

  Q_SIGNALS:
    void inputsChanged();
    void loadingChanged();
    // A page reported a tapped anchor (anchor, name, target asset id; each may be empty).
    void anchorTapped(const QVariant& anchor, const QVariant& name, const QVariant& targetAssetId);

  private Q_SLOTS:
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onNavigationRequested(QWebEngineNavigationRequest* request);
    void onNewWindowRequested(QWebEngineNewWindowRequest* request);
    void onRenderProcessTerminated();

  private:
    // The page's cell-bound parts: its document scripts and message bridge, then its place in the
    // registry of views (and the chrome's) under the cell's id.
    void bindToAsset();
    void registerForAsset();
    void adoptLateAssetId();
    QString assetIdText() const { return m_inputAssetId.value_or(QString()); }
    void setAssetIdText(const QString& id) { setAssetId(id.isEmpty() ? std::nullopt : std::optional(id)); }
    QVariantList selectedAnchorList() const;
    void setSelectedAnchorList(const QVariantList& list);
    QVariant translateLanguageValue() const;
    void setTranslateLanguageValue(const QVariant& value);
    QString refreshTokenText() const { return m_refreshToken.value_or(QString()); }
    void setRefreshTokenText(const QString& t) {
        setRefreshToken(t.isEmpty() ? std::nullopt : std::optional(t));
    }
    void scheduleUpdate();

    QUrl targetURL() const;
    void load(const QUrl& url);
    void loadPage(const QUrl& url);
    void reload(const QString& reason);
    void recoverIfNeeded();
    void scheduleRetry();
    void cancelRetry();
    void reportLoading(bool loading);
    void captureScroll();
    void resetScroll();
    void pageFinished();
    void pageFailed(int errorCode);
    void evaluate(const QString& script, std::function<void(const QVariant&)> done = {});
    void handleMessage(const model::AnyCodable& body);
    bool onAppServerPage() const;
    void handOverSession(const QString& session);
    QUrl currentURL() const;
    bool viewIsLoading() const;
    void warn(const QString& message);

    WidgetWebEnvironment m_env;
    // inputs
    QUrl m_url;
    std::optional<QString> m_inputAssetId;
    bool m_interactive = false;
    bool m_inputHostsChrome = false;
    bool m_selectionEnabled = false;
    std::vector<WebSelectedAnchor> m_selectedAnchors;
    std::optional<QString> m_translateLanguage;
    std::optional<QString> m_refreshToken;
    std::optional<MapCamera> m_liveCamera;
    bool m_liveCameraFromStore = true;
    // state
    QPointer<QObject> m_view;
    PageBridge* m_pageBridge = nullptr;
    std::optional<QString> m_assetId;
    std::optional<QString> m_viewFragment;
    bool m_hostsChrome = false;
    QString m_pendingSelectionJS;
    QString m_pendingTranslateJS;
    std::optional<MapCamera> m_lastAppliedCamera;
    std::optional<QUrl> m_lastRequest;
    std::optional<QString> m_lastRefreshToken;
    std::optional<QString> m_lastRequestedIdentity;
    WidgetScrollState m_lastKnownScroll;
    std::optional<WidgetScrollState> m_pendingRestore;
    int m_retryAttempt = 0;
    std::shared_ptr<bool> m_retryToken; // the waiting retry runs only while this is the current one
    bool m_loading = false;
    bool m_updateQueued = false;
    bool m_tornDown = false;
};

} // namespace tarvik::widgets::web
