#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarvik::model {

// "a b/c;d" → "a%20b/c%3Bd": each "/"-separated segment percent-encoded over the path set (letters,
// digits and - . _ ~ ! $ & ' ( ) * + , = : @), empty segments dropped, no leading or trailing slash.
QString encodePathSegments(const QString& path);
// One path segment encoded the same way (a "/" inside it is encoded too).
QString encodePathSegment(const QString& segment);

// The body's top-level "error" text, when the body is a JSON object holding a string there.
std::optional<QString> serverErrorMessage(const QByteArray& body);

// The reason of a refusal: the body's "error" text, or "The server refused (status N).".
QString refusalMessage(const QByteArray& body, int httpStatus);

// The label under which a request is logged: the URL less the current server address when it starts
// with it; otherwise the decoded path and "?query" when there is one; "?" without a URL.
QString requestLabel(const std::optional<QUrl>& url, const QString& currentServerURL);

} // namespace tarvik::model
