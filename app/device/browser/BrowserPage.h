#pragma once

#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarvik::device {

// The page of one browser cell as the agents' browser tools see it. The screens' layer makes it
// over the cell's web view. GUI thread.
class BrowserPage {
  public:
    // Where a script runs: the tools' own world (the page object lives there, out of the page's
    // reach; the document is shared) or the page's own.
    enum class World { tools, page };

    virtual ~BrowserPage() = default;
    virtual bool isLoading() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void stop() = 0;
    // The page's address as absolute text and its title, empty when it has none.
    virtual QString url() const = 0;
    virtual QString title() const = 0;
    // Runs `body` as the body of an async function with `arguments` as its named parameters, in the
    // main frame, and answers the JSON text of the outcome: {"ok": true} with "result" when it
    // returned a value, {"ok": false, "error": text} when it threw or was rejected (or did not
    // settle by `deadline`), or "{}" when the value has no JSON form. None when the page went away.
    virtual QCoro::Task<std::optional<QString>> run(QString body, JSONObject arguments, World world,
                                                    std::chrono::milliseconds deadline) = 0;
    // Runs an agent's `body` like run() in the page's own world, with no arguments, watched (see
    // agentGuardScript()): only while the page's document is of the origin `site` (empty: any), and
    // what the watch refused meanwhile makes the outcome {"ok": false, "error": text}.
    virtual QCoro::Task<std::optional<QString>> runAgent(QString body, QString site,
                                                         std::chrono::milliseconds deadline) = 0;
    // A picture of the visible area; throws when it cannot be captured.
    virtual QCoro::Task<QImage> capture() = 0;
};

// The browser cells made since the program started, by asset id (their pages stay for the run).
struct BrowserCells {
    std::function<QStringList()> assetIds;
    // The page of that cell; null when there is none.
    std::function<std::shared_ptr<BrowserPage>(const QString& assetId)> page;
};

} // namespace tarvik::device
