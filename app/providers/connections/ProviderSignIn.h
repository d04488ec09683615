#pragma once

#include <QString>
#include <QUrl>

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

// What a sheet does with a sign-in once the hand-off is minted: whether it still waits for it
// (false drops the answer: the sheet closed or was shown again), the address to open, and the text
// it shows when no address could be made.
struct ProviderSignInSteps {
    std::function<bool()> stillWaiting;
    std::function<void(const QUrl&)> open;
    std::function<void(const QString&)> failed;
};

// The text a sheet shows when the sign-in address cannot be made.
inline QString signInBuildFailedText() {
    return QStringLiteral("Failed to create authorization URL");
}

// Mints the one-time hand-off the sign-in address carries (never the account's own token), builds
// the server's sign-in address with it and hands it to `steps.open`. A hand-off the server refuses
// reaches `steps.failed` with what went wrong; an address that does not parse, with the build
// failure text. Tied to `owner`: nothing is called once it is gone.
void startProviderSignIn(QObject* owner, api::APIService& api, ProviderSignInPlace place,
                         ProviderSignInSteps steps);

} // namespace tarvik::providers
