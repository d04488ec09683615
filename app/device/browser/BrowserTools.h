#pragma once

#include "device/browser/BrowserPage.h"
#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class UploadService;
}

namespace tarvik::device {

class LocalToolExecutor;

struct BrowserToolServices {
    BrowserCells cells;
    model::Clock* clock = nullptr;
    // Where screenshots go, with the signed-in token (none: "Not authenticated").
    services::UploadService* uploads = nullptr;
    std::function<std::optional<QString>()> token;
    // Asks the person whether the control saying `words` on `host` may be pressed; none: declined.
    std::function<QCoro::Task<bool>(QString words, QString host)> approvePay;
    // Asks the person whether agents may run their own scripts in the cell `assetId` while its page
    // is on `site` (an origin; its page's title says which page); none: refused.
    std::function<QCoro::Task<bool>(QString assetId, QString site, QString title)> allowScripts;
};

// The agents' tools on a browser cell's page ("browser_navigate", "browser_snapshot",
// "browser_click", "browser_pay", ...): finds the cell, runs the page object's calls and answers
// with a fresh snapshot or the call's own answer. browser_eval runs only once the person allowed
// scripts in that cell for its page's site, watched in the page (BrowserPage::runAgent), and never
// hands back what a password field holds. A failed step is a success result whose JSON is
// {"ok": false, "error": text}; only a cell that cannot be found, an unknown name, an address that
// is not http(s) and a picture that cannot be encoded are error results. browser_pay presses only
// after the person approved the control's words. GUI thread; never throws.
QCoro::Task<LocalToolResult> runBrowserTool(QString name, JSONObject input, BrowserToolServices services);

// The origin of a web page's address as a page's scripts write it ("https://shop.example",
// "http://127.0.0.1:8080"); empty for anything but an http(s) address with a host.
QString webOrigin(const QUrl& url);

// The cell `input` names by "browser_id", or the only one; the error text otherwise.
std::variant<std::shared_ptr<BrowserPage>, QString> resolveBrowserCell(const JSONObject& input,
                                                                       const BrowserCells& cells);

// The asset id of the cell `input` reaches (as resolveBrowserCell chooses it); empty when none.
QString resolveBrowserCellId(const JSONObject& input, const BrowserCells& cells);

// "timeout_ms" as the tools read it: a number cut to whole milliseconds, 15000 for anything
// else, within 250 and 120000.
int browserTimeoutMs(const JSONObject& input);

void installBrowserTools(LocalToolExecutor& executor, BrowserToolServices services);

} // namespace tarvik::device
