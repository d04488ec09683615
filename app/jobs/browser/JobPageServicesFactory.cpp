/*
 * Gathers the services of the application and the store into the one JobPageServices record that
 * job pages are built on, and wraps connection state, server probe, link opening and clipboard as
 * callables.
 */
#include "jobs/browser/JobPageServicesFactory.h"

#include "services/AppServices.h"
#include "services/LoggingService.h"
#include "store/StoreServices.h"
#include "widgets/links/WidgetOpener.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tarvik::jobs::browser {

JobPageServices jobPageServices(services::AppServices& app, store::StoreServices& store,
                                navigation::NavigationCoordinator& navigation) {
    // The values are matched to the struct's members by position, so both orders must change
    // together.
    return JobPageServices{
        store.store(),
        app.api(),
        app.jobs(),
        app.auth(),
        app.serverConfig(),
        store.cache(),
        store.drafts(),
        store.draftSaver(),
        navigation,
        app.clock(),
        app.appSettings(),
        [&app] { return app.logging().isConnected(); },
        [&app] { return app.logging().probeServer(); },
        [](const QUrl& url) { widgets::WidgetOpener::installed().open(url.toString()); },
        [](const QString& text) {
            // Without a clipboard the text is dropped quietly.
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(text);
        },
    };
}

} // namespace tarvik::jobs::browser
