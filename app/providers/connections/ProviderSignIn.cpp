/*
 * Turns a sheet's connect press into an opened browser address, writing the wait and the error
 * straight into the sheet's own fields through references. startProviderSignIn() checks the
 * account and raises the wait; signIn() then runs on as a coroutine and lowers it only on failure.
 */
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

// The sign-in ended without an address: the sheet stops waiting and shows why.
void showFailure(const ProviderSignInSheet& sheet, const QString& failure) {
    sheet.authenticating = false;
    sheet.error = failure;
    sheet.changed();
}

QCoro::Task<void> signIn(QPointer<QObject> owner, api::APIService& api, ProviderSignInPlace place,
                         ProviderSignInSheet sheet) {
    // Kept by value, since `sheet.showing` is a live reference that moves on with the sheet.
    const std::uint64_t showing = sheet.showing;
    std::optional<QString> handoff;
    QString failure;
    try {
        handoff = co_await api::mintBrowserHandoff(api);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    // The owner is tested first because `sheet.showing` refers to one of its fields, gone once the
    // owner is. A sign-in begun at count 4 is dropped when the count reads 5.
    if (!owner || showing != sheet.showing)
        co_return;
    if (!handoff) {
        model::logError(QStringLiteral("Failed to mint the browser sign-in hand-off"), failure,
                        QStringLiteral("ProviderSignIn"));
        showFailure(sheet, failure);
        co_return;
    }
    const auto url = api::providerSignInURL(api, place.provider, place.orgId, *handoff, place.service,
                                            place.audience, place.access);
    if (!url) {
        showFailure(sheet, signInBuildFailedText());
        co_return;
    }
    sheet.open(*url);
}

} // namespace

void startProviderSignIn(QObject* owner, api::APIService* api, ProviderSignInPlace place,
                         ProviderSignInSheet sheet) {
    if (!api || !api->environment().currentToken()) {
        sheet.error = signInBuildFailedText();
        sheet.changed();
        return;
    }
    // Raised before signIn() starts, as a failure in there lowers it again.
    sheet.authenticating = true;
    sheet.error.reset();
    sheet.changed();
    model::launch(owner, signIn(QPointer<QObject>(owner), *api, std::move(place), std::move(sheet)),
                  QStringLiteral("provider sign-in"));
}

} // namespace tarvik::providers
