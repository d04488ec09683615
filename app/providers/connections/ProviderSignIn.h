#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace tarvik::api {
class APIService;
}

namespace tarvik::providers {

// Where a provider's browser sign-in leads: the provider key after "/auth/", the world, and what
// the address carries besides.
struct ProviderSignInPlace {
    QString provider;
    QString orgId;
    std::optional<QString> service;
    std::optional<QString> audience;
    // The permission sets asked for, joined with commas; none: every set.
    std::optional<QString> access;
};

// The text a sheet shows when the sign-in address cannot be made.
inline QString signInBuildFailedText() {
    return QStringLiteral("Failed to create authorization URL");
}

// The sheet a sign-in starts from, by the fields it owns and shows: its wait (the connect button
// stays disabled while it is set) and its error line. The sign-in belongs to the showing of the
// sheet it started in (`showing` reads the sheet's count of showings): once the sheet is shown again
// or closed, the answer is dropped. `open` opens the sign-in address; `changed` tells the sheet's
// bindings that the wait or the error changed.
struct ProviderSignInSheet {
    bool& authenticating;
    std::optional<QString>& error;
    const std::uint64_t& showing;
    std::function<void(const QUrl&)> open;
    std::function<void()> changed;
};

// Starts a browser sign-in for the sheet's showing now. With no account signed in to `api`, the
// build failure text shows at once. Else the sheet waits, its error cleared, while the one-time
// hand-off the address carries (never the account's own token) is minted; the address is built
// with it and opened, and the sheet goes on waiting for the link. A hand-off the server refuses
// ends the wait and shows what went wrong; an address that does not parse, the build failure text.
// Tied to `owner` (the sheet, which holds the fields): nothing is touched once it is gone.
void startProviderSignIn(QObject* owner, api::APIService* api, ProviderSignInPlace place,
                         ProviderSignInSheet sheet);

} // namespace tarvik::providers
