/*
 * Makes the widget pages' shared browser profile on first call and hands out the same one
 * afterwards. Its request interceptor looks up the server address and token through
 * widgetTokenSource().
 */
#include "widgets/web/WidgetProfile.h"

#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/bridge/PageTokenInterceptor.h"
#include "widgets/web/bridge/WebFileTransfer.h"

#include <QCoreApplication>
#include <QQuickWebEngineProfile>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {
std::atomic<bool> made{false};
} // namespace

QQuickWebEngineProfile* widgetProfile() {
    static QQuickWebEngineProfile* profile = [] {
        // Set before the profile is built, so the flag already reads true while the engine starts.
        made.store(true);
        // The application owns the profile, so the application object must exist before the first
        // call.
        auto* p = new QQuickWebEngineProfile(QCoreApplication::instance());
        p->setStorageName(u"widgets"_s);
        p->setOffTheRecord(false);
        p->setUrlRequestInterceptor(
            new PageTokenInterceptor({[] {
                                          // Looked up on each call, so a source set later applies
                                          // without a new profile. An empty function is tested
                                          // first because calling it would throw.
                                          const PageTokenSource& source = widgetTokenSource();
                                          return source.serverURL ? source.serverURL() : QString();
                                      },
                                      [] {
                                          const PageTokenSource& source = widgetTokenSource();
                                          return source.token ? source.token() : std::nullopt;
                                      }},
                                     p));
        WebFileTransfer::shared().watch(p);
        return p;
    }();
    return profile;
}

bool widgetProfileMade() {
    return made.load();
}

} // namespace tarvik::widgets::web
