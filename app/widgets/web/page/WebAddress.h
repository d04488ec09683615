#pragma once
// Page addresses of web widgets and browser cells: typed or stored text to a URL, and the query
// items that tell a page how it is shown.
#include <QString>
#include <QUrl>

#include <optional>

namespace tarvik::widgets::web {

// Trims white space and line breaks; none for empty text. Text that parses with a scheme is kept as
// it is; otherwise "https://" is put in front ("host:port" is taken as a host and a port, not as a
// scheme, so it gets "https://" too). No search fallback.
std::optional<QUrl> normalizedURL(const QString& text);

// Whether the application may load the URL in a page: http and https only.
bool isLoadableWebURL(const QUrl& url);

// Whether a page of a browser cell may go to the URL: the web (http, https), the engine's own
// addresses for what the page made itself (about, data, blob), and mailto, which the engine hands to
// the desktop only on the person's click. Anything else would leave the program for whatever the
// desktop runs for that scheme, and is refused.
bool isBrowsableURL(const QUrl& url);

// The URL with the query item name=value added, unless it already has an item of that name.
QUrl settingQueryItem(const QUrl& url, const QString& name, const QString& value);

// A URL whose path ends in "api", "widgets", <id>, "render" gains "cell=tile"; others unchanged.
QUrl tileRenderURL(const QUrl& url);

// The web origin of an http(s) address ("https://host[:port]", the port only when not the
// scheme's own); "null" for any other.
QString pageOrigin(const QUrl& url);

} // namespace tarvik::widgets::web
