#include "ProviderSignIn.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/ProviderItemCalls.h"
#include "api/endpoints/Sharing.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <exception>

namespace tarvik::providers {

namespace {

QCoro::Task<void> signIn(QPointer<QObject> owner, api::APIService& api, ProviderSignInPlace place,
                         ProviderSignInSteps steps) {
    std::optional<QString> handoff;
    QString failure;
    try {
        handoff = co_await api::mintBrowserHandoff(api);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (!owner || !steps.stillWaiting())
        co_return;
    if (!handoff) {
        model::logError(QStringLiteral("Failed to mint the browser sign-in hand-off"), failure,
                        QStringLiteral("ProviderSignIn"));
        steps.failed(failure);
        co_return;
    }
    const auto url = api::providerSignInURL(api, place.provider, place.orgId, *handoff, place.service,
                                            place.audience, place.access);
    if (!url) {
        steps.failed(signInBuildFailedText());
        co_return;
    }
    steps.open(*url);
}

} // namespace

void startProviderSignIn(QObject* owner, api::APIService& api, ProviderSignInPlace place,
                         ProviderSignInSteps steps) {
    model::launch(owner, signIn(QPointer<QObject>(owner), api, std::move(place), std::move(steps)),
                  QStringLiteral("provider sign-in"));
}

} // namespace tarvik::providers
