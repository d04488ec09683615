#pragma once
// The pages of the browser cells as the agents' browser tools see them: each cell's web view from
// the cell registry, with the tools' scripts run in a world of their own. Main thread.
#include "device/browser/BrowserPage.h"

namespace tarvik::model {
class Clock;
}

namespace tarvik::widgets::web {

// The script world of the tools' page object: neither the page's own nor the bridges'.
constexpr quint32 browserToolsWorld = 11;

// The cells of BrowserCellRegistry::shared(); `clock` paces the scripts' answers.
device::BrowserCells browserToolCells(model::Clock& clock);

// The page of one web view item (a WebEngineView), for tests and the cells above.
std::shared_ptr<device::BrowserPage> browserToolPage(QObject* webView, model::Clock& clock);

} // namespace tarvik::widgets::web
