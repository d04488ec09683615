#pragma once
// What the web tests share: one browser profile for the whole program (the engine starts once), its
// token interceptor reading a settable server address and token, and a load that waits.
#include <QString>
#include <QUrl>

#include <optional>

class QWebEnginePage;
class QWebEngineProfile;

namespace tarvik::testing::web {

struct TokenState {
    QString serverURL;
    std::optional<QString> token;
};
// What the shared profile's interceptor reads; tests set it before their loads.
TokenState& tokenState();

// Off the record, with a PageTokenInterceptor over tokenState() and its downloads watched by the
// shared WebFileTransfer.
QWebEngineProfile& sharedProfile();

// Loads the URL and waits for the load to end; its success.
bool loadAndWait(QWebEnginePage& page, const QUrl& url, int timeoutMs = 20000);

} // namespace tarvik::testing::web
