#pragma once
// Where a profile's page loads get the signed-in user's bearer token from, and which loads carry it
// (PageTokenInterceptor puts it on them).
#include "widgets/web/bridge/AppServerPage.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarvik::widgets::web {

struct PageTokenSource {
    std::function<QString()> serverURL;            // the current server address
    std::function<std::optional<QString>()> token; // the active account's bearer token
    // Which page addresses carry the token, given the server address; isAppServerPage when unset
    // (the chat page's views carry it on the server's chat pages instead).
    std::function<bool(const QUrl& page, const QString& serverURL)> carriesToken = {};

    bool carries(const QUrl& page, const QString& server) const {
        return carriesToken ? carriesToken(page, server) : isAppServerPage(page, server);
    }
};

} // namespace tarvik::widgets::web
