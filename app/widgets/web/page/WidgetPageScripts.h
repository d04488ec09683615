#pragma once
// The scripts the application runs in a web widget's page, and the two URL keys the widget's bridge
// compares. Every script first checks that the page global it calls exists.
#include "widgets/web/stores/MapCamera.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tarvik::widgets::web {

// An anchor selected in a web widget page.
struct WebSelectedAnchor {
    QString anchor;
    QString label;
    friend bool operator==(const WebSelectedAnchor&, const WebSelectedAnchor&) = default;
};

// The URL without any "ws" query item (no query at all when none is left): two URLs with the same
// identity show the same page, so a change of "ws" alone never reloads.
QString requestIdentity(const QUrl& url);
// The URL without query and fragment: the same page for the scroll rules.
QString pageKey(const QUrl& url);

// "window.__tarvik_initial_camera = <camera>;" (a user script at document creation).
QString initialCameraScript(const MapCamera& camera);
QString applyCameraScript(const MapCamera& camera);
QString selectionScript(bool selectionMode, const std::vector<WebSelectedAnchor>& anchors);
QString translationScript(const std::optional<QString>& language);
// {"type":"session","session":<text or null>}
QString sessionMessage(const std::optional<QString>& session);
QString sessionReceiveScript(const QString& message);

} // namespace tarvik::widgets::web
