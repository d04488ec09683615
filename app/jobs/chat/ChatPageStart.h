#pragma once

#include <QString>

#include <optional>

namespace tarvik::model {
class Settings;
}

namespace tarvik::jobs {

// The text as a script string literal, quotes included, escaped by the JSON rules.
QString jsStringLiteral(const QString& text);

// What the chat page is handed at document start, gathered when its web view is built.
struct ChatStartValues {
    QString token;
    QString userId;
    QString worldId;
    QString sceneId;
    bool debugLogging = false;
    QString macAssetId;
    QString targetId;
    QString hostName;
    QString osVersion;
    QString homeFolder;
    QString pendingAsk; // only for the conversation "new"
    // The application's appearance (its own choice, or the desktop's for "system"): the page's
    // colours follow it, not the browser engine's colour scheme, which does not follow the app.
    bool dark = false;
};

// The style element of the colour overrides for the application's appearance: the page's own
// backgrounds transparent, the chat root's colours dark, or light while the application is light and
// the page has not chosen dark, or light where the page chose light.
QString chatOverrideStyle(bool dark);
// The script that puts the overrides of the other appearance in place in a page already shown.
QString chatAppearanceScript(bool dark);

// The script that runs before the page's own: token, local harness, flags and context globals, the
// viewport and the colour overrides. It is installed to run on the server's own origin only (the
// caller checks `location.origin`; see ChatStartScript::guarded).
QString chatStartScript(const ChatStartValues& values);
// The same, run only when the document's origin is `origin` (so a page of another origin that the
// view reaches is never handed the token).
QString guardedChatStartScript(const ChatStartValues& values, const QString& origin);

// This computer's local tool target id ("local-mac-" and a lower-case UUID), made once and kept in
// the application's settings under "Tarvik.localToolTargetId".
QString localToolTargetId(model::Settings& appSettings);

// The computer's name as the user sees it (the pretty host name), else the host name.
QString localHostName();

} // namespace tarvik::jobs
