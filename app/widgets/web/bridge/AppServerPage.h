#pragma once
// Whether a URL is a page of the account's own server: the only pages that get the user's bearer
// token or a view session.
#include <QString>
#include <QUrl>

namespace tarvik::widgets::web {

// True when `page` has the server address's scheme, host (both compared lower-cased) and port (an
// explicit default port differs from none), and its path starts with "/view/" or starts with
// "/api/widgets/" and ends with "/render". An empty page URL, or a server address that does not
// parse, gives false.
bool isAppServerPage(const QUrl& page, const QString& serverURL);

} // namespace tarvik::widgets::web
