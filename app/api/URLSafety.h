#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarvik::api {

// http and https only: the schemes the client fetches.
bool isWebURL(const QUrl& url);
// The text read strictly as a URL when that is a web URL (http or https with a host); nothing
// otherwise. Where a request is built from a server address and a path.
std::optional<QUrl> webURL(const QString& text);

// Same scheme, host and port (a missing port counts as the scheme's default).
bool sameOrigin(const QUrl& a, const QUrl& b);

// An id as one percent-encoded path segment ("/", "?", "#" and "%" encoded). Nothing for the empty
// text, "." and "..": those cannot be sent as a segment, since URLs treat them as steps of the path.
std::optional<QString> idPathSegment(const QString& id);

// A "/"-separated id as its encoded segments (empty segments dropped); nothing when a segment is
// "." or "..".
std::optional<QString> idPathSegments(const QString& path);

// Where the user's files may be sent (a presigned upload address, a shared file's link), given the
// workspace server's address `serverURL`: https with a host, or plain http to this machine (localhost,
// 127.0.0.0/8, ::1) when the server itself is on this machine (a development server and its bucket).
// A remote server's answer must not make the client send a file to a service on this machine, nor
// in the clear anywhere else.
bool isUploadURL(const QUrl& url, const QString& serverURL);

// A log label with the values of secret-looking query items ("token", "signature", "key", ...)
// replaced by "***".
QString maskSecretQueryValues(const QString& label);

} // namespace tarvik::api
