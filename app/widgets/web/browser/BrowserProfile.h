#pragma once
// The profile a browser cell browses with: its own storage, named by the cell's profile identifier,
// no cookies kept on disk (the keyring mirror keeps them), the payload's user agent when it gives a
// non-empty one (verbatim; the engine takes one of only spaces for its own), and its downloads
// handed to the shared transfer.
#include <QString>

#include <optional>

class QObject;
class QQuickWebEngineProfile;

namespace tarvik::widgets::web {

QQuickWebEngineProfile* makeBrowserProfile(const QString& assetId, const std::optional<QString>& userAgent,
                                           QObject* parent);

} // namespace tarvik::widgets::web
