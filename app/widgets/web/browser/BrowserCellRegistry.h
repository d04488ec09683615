#pragma once
// The one web view of each browser cell, kept for the whole run by asset id and lent to the host
// view that entered a window last (see BrowserHostView). Made once per asset with the cell's own
// profile and cookie mirror; the first page loads after the mirror is restored. The agents' browser
// tools find a cell's page here by asset id (`webViewOf`, `assetIds`). Main thread.
#include "services/secrets/SecretStore.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QWebEngineNavigationRequest>

#include <functional>
#include <optional>
#include <vector>

class QQmlEngine;
class QQuickWebEngineProfile;

namespace tarvik::model {
class Clock;
}

namespace tarvik::widgets::web {

class BrowserHostView;
class BrowserProfileSync;

class BrowserCellRegistry : public QObject {
    Q_OBJECT

  public:
    static constexpr int timeoutSeconds = 60;

    struct Environment {
        // The cell's profile; makeBrowserProfile when empty (tests hand out one shared profile).
        std::function<QQuickWebEngineProfile*(const QString& assetId, const std::optional<QString>& userAgent,
                                              QObject* parent)>
            makeProfile;
        services::SecretStore* secrets = nullptr; // the cookie mirrors; none: no mirror
        model::Clock* clock = nullptr;            // the mirrors' delay; the system clock when null
    };

    static BrowserCellRegistry& shared();
    void setEnvironment(Environment environment) { m_env = std::move(environment); }

    // The asset's web view, made on the first call (a later start URL or user agent changes nothing).
    // `engine` builds the view; a start URL loads only when it parses unchanged as an http(s) URL.
    QQuickItem* webView(const QString& assetId, const std::optional<QString>& startURL,
                        const std::optional<QString>& userAgent, QQmlEngine* engine);
    QQuickItem* webViewOf(const QString& assetId) const { return m_byAsset.value(assetId); }
    QStringList assetIds() const { return m_byAsset.keys(); }
    bool isWebView(const QQuickItem* item) const;
    BrowserProfileSync* sync(const QString& assetId) const { return m_syncs.value(assetId); }

    void claim(BrowserHostView* host);
    void release(BrowserHostView* host);
    void attach(QQuickItem* view, BrowserHostView* host);
    // Writes the asset's cookie mirror now (the cell disappeared).
    QCoro::Task<void> flush(const QString& assetId);
    // The keyring of the environment goes away (the program ends): the mirrors stop reading and
    // writing it, and the calls already under way end first.
    void closeMirrors();
    // The window and the engine that made the pages go (the program ends): every cell's page goes
    // now, before its mirror and its profile, and a later window makes new ones.
    void closeViews();

    // The hosts recorded for an asset, oldest claim first (tests).
    std::vector<BrowserHostView*> hosts(const QString& assetId) const;

  Q_SIGNALS:
    // The first load of a new view started, or the view was made without one (tests wait on it).
    void ready(const QString& assetId);

  private Q_SLOTS:
    // Every navigation of every cell's page, lent to a host or not: an address that would leave
    // the program for a desktop handler other than mail is refused.
    void refuseForeignSchemes(QWebEngineNavigationRequest* request);

  private:
    explicit BrowserCellRegistry(QObject* parent = nullptr);
    ~BrowserCellRegistry() override;
    void prune(const QString& assetId, const BrowserHostView* host);

    Environment m_env;
    QHash<QString, QQuickItem*> m_byAsset;
    QHash<QString, BrowserProfileSync*> m_syncs;
    QHash<QString, std::vector<QPointer<BrowserHostView>>> m_hosts;
};

} // namespace tarvik::widgets::web
