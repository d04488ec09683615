#pragma once

// What the real-window tests of web pages share: the browser engine set up before the test program
// makes its application object, as `tarvik` does, and the title of a browser cell's page.

#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/browser/BrowserCellRegistry.h"

#include <QQuickItem>
#include <QString>

namespace tarvik::testing {

// Made before main() runs; a test names it (`(void)engineReady;`) to say that it needs the engine.
inline const bool engineReady = [] {
    widgets::web::initializeWebEngine();
    return true;
}();

// The title of the page the browser cell `asset` shows, once it has loaded; empty before.
inline QString pageTitle(const QString& asset) {
    QQuickItem* view = widgets::web::BrowserCellRegistry::shared().webViewOf(asset);
    return view && !view->property("loading").toBool() ? view->property("title").toString() : QString();
}

} // namespace tarvik::testing
