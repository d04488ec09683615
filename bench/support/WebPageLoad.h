#pragma once

// Waits for a web page to finish loading, for the benchmarks that drive the browser engine.

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <QWebEnginePage>

#include <chrono>
#include <functional>

namespace tarvik::bench {

// Runs `start` (which begins a load; none when the page is loading already) and the event loop
// until the page's load finishes or `timeout` passes. Whether the load finished and succeeded.
inline bool waitForPageLoad(QWebEnginePage& page, const std::function<void()>& start = {},
                            std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (start)
        start();
    loop.exec();
    return ok;
}

} // namespace tarvik::bench
