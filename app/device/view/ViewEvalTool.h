#pragma once

#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::device {

class LocalToolExecutor;

// Runs `code` as the body of an async function in the page of the widget shown for `assetId`, an
// agent's script watched as BrowserPage::runAgent watches one, while that page is on `site` (an
// origin), and answers the page's JSON text of the outcome ({"ok": true[, "result": value]} or
// {"ok": false, "error": text}); none when no view of that asset is on screen. The screens' layer
// provides it (the web views are theirs).
using ViewScriptRunner =
    std::function<QCoro::Task<std::optional<QString>>(QString assetId, QString site, QString code)>;

// The origin of the page shown for `assetId` (see webOrigin); empty when none is on screen.
using ViewSite = std::function<QString(QString assetId)>;

// Asks the person whether agents may run their own scripts in the cell `assetId` while its page is on
// `site`; true when allowed.
using ScriptAllowance = std::function<QCoro::Task<bool>(QString assetId, QString site, QString title)>;

// "tarvik_view_eval": checks "asset_id" and "code" (both non-empty text), then runs the code in
// the widget's page once the person allowed scripts in that cell for the page's site (`allow`; none
// refuses). Every outcome past the input checks is a success result whose "ok" says whether the
// script ran.
QCoro::Task<LocalToolResult> viewEval(JSONObject input, ViewSite siteOf, ViewScriptRunner runner,
                                      ScriptAllowance allow);

// Installs "tarvik_view_eval" over `runner`, asking `allow` first.
void installViewEval(LocalToolExecutor& executor, ViewSite siteOf, ViewScriptRunner runner,
                     ScriptAllowance allow);

} // namespace tarvik::device
