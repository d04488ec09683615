/*
 * Sets up the web engine during static initialization, then builds one profile on first use and
 * keeps it for the rest of the run. The interceptor reads address and token through lambdas, so a
 * test can change them after the profile exists.
 */
#include "WebTestSupport.h"

#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/bridge/PageTokenInterceptor.h"
#include "widgets/web/bridge/WebFileTransfer.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace tarvik::testing::web {

namespace {
// The engine must be set up before the application object exists.
const bool engineReady = [] {
    widgets::web::initializeWebEngine();
    return true;
}();
} // namespace

TokenState& tokenState() {
    static TokenState state;
    return state;
}

QWebEngineProfile& sharedProfile() {
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile();
        p->setUrlRequestInterceptor(new widgets::web::PageTokenInterceptor(
            {[] { return tokenState().serverURL; }, [] { return tokenState().token; }}, p));
        widgets::web::WebFileTransfer::shared().watch(p);
        return p;
    }();
    (void)engineReady;
    return *profile;
}

bool loadAndWait(QWebEnginePage& page, const QUrl& url, int timeoutMs) {
    // The spy is connected before load() so that loadFinished cannot be missed; the newest result
    // counts.
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    page.load(url);
    if (!finished.wait(timeoutMs))
        return false;
    return finished.last().at(0).toBool();
}

} // namespace tarvik::testing::web
