#pragma once

#include <QString>

#include <optional>

namespace tarvik::jobs {

// Requests a host makes of a chat page. A host issues one by setting a value with an id it has not
// used before; the page acts once per new id.
struct WebViewRefreshSignal {
    QString id;
    std::optional<QString> filledCredentialToken; // set when the refresh follows a filled request
    friend bool operator==(const WebViewRefreshSignal&, const WebViewRefreshSignal&) = default;
};

struct WebViewStopSignal {
    QString id;
    friend bool operator==(const WebViewStopSignal&, const WebViewStopSignal&) = default;
};

struct WebViewScrollSignal {
    enum class ScrollPosition { top, bottom };
    QString id;
    ScrollPosition position = ScrollPosition::bottom;
    friend bool operator==(const WebViewScrollSignal&, const WebViewScrollSignal&) = default;
};

} // namespace tarvik::jobs
