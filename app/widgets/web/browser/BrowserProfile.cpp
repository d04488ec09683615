/*
 * Builds the engine profile for one asset and leaves its ownership to the given parent.
 */
#include "widgets/web/browser/BrowserProfile.h"

#include "widgets/web/bridge/WebFileTransfer.h"
#include "widgets/web/browser/BrowserProfileSync.h"

#include <QQuickWebEngineProfile>

namespace tarvik::widgets::web {

QQuickWebEngineProfile* makeBrowserProfile(const QString& assetId, const std::optional<QString>& userAgent,
                                           QObject* parent) {
    auto* profile = new QQuickWebEngineProfile(parent);
    // The name is derived from the asset id alone, so the same asset finds the same storage in the
    // next run.
    profile->setStorageName(
        BrowserProfileSync::profileIdentifier(assetId).toString(QUuid::WithoutBraces).toUpper());
    // Other data may still go to disk; only cookies are held in memory.
    profile->setOffTheRecord(false);
    profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::NoPersistentCookies);
    if (userAgent && !userAgent->isEmpty())
        profile->setHttpUserAgent(*userAgent);
    WebFileTransfer::shared().watch(profile);
    return profile;
}

} // namespace tarvik::widgets::web
