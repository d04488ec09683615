/*
 * Runs the claim as a small state machine: begin() enters scanning, addDevice() moves to claiming,
 * and the answer in claim() leads to success or failed, from where tryAgain() goes back to
 * scanning. m_showing rises whenever the sheet opens or closes, so an answer that started under an
 * older count changes no state the sheet shows.
 */
#include "QRClaimModel.h"

#include "ProviderRecord.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/DeviceAuthCalls.h"
#include "model/async/Launch.h"

#include <QPointer>

namespace tarvik::providers {

void QRClaimModel::begin(Inputs inputs) {
    m_inputs = std::move(inputs);
    m_phase = Phase::scanning;
    m_manualDeviceId.clear();
    m_error.reset();
    m_claimed.reset();
    m_open = true;
    // Moving the count on here also cuts off a claim still running from an earlier showing.
    ++m_showing;
    Q_EMIT inputsChanged();
    Q_EMIT manualDeviceIdChanged();
    Q_EMIT stateChanged();
}

void QRClaimModel::openFor(const QVariant& provider, const QString& sceneId) {
    const auto record = providerFromVariant(provider);
    if (!record)
        return;
    begin(Inputs{sceneId, sheetProviderOf(*record)});
}

QString QRClaimModel::phaseName() const {
    switch (m_phase) {
    case Phase::scanning:
        return QStringLiteral("scanning");
    case Phase::claiming:
        return QStringLiteral("claiming");
    case Phase::success:
        return QStringLiteral("success");
    case Phase::failed:
        return QStringLiteral("failed");
    }
    return {};
}

void QRClaimModel::setManualDeviceId(const QString& id) {
    if (m_manualDeviceId == id)
        return;
    m_manualDeviceId = id;
    Q_EMIT manualDeviceIdChanged();
}

void QRClaimModel::addDevice() {
    if (m_manualDeviceId.isEmpty() || m_phase != Phase::scanning || !m_open)
        return;
    // Leaving scanning before the launch makes a second press return at the guard above.
    m_phase = Phase::claiming;
    Q_EMIT stateChanged();
    model::launch(this, claim(m_showing, m_manualDeviceId), QStringLiteral("device claim"));
}

QCoro::Task<void> QRClaimModel::claim(std::uint64_t showing, QString deviceId) {
    const auto& s = services();
    QPointer<QRClaimModel> self(this);
    std::optional<model::Asset> asset;
    QString failure;
    m_claimRunning = true;
    try {
        if (!s || !s->api)
            throw api::APIError::invalidURL();
        asset =
            co_await api::claimEinkDevice(*s->api, m_inputs.sceneId, deviceId, std::nullopt, std::nullopt);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    // Cleared before the check of the showing, so the flag also drops when the sheet has closed
    // meanwhile.
    if (self)
        m_claimRunning = false;
    if (!self || showing != m_showing)
        co_return; // the sheet closed: the device stays claimed, nothing is reported
    if (asset) {
        m_claimed = std::move(asset);
        m_phase = Phase::success;
    } else {
        m_error = failure;
        m_phase = Phase::failed;
    }
    Q_EMIT stateChanged();
}

// The typed ID stays, so the user can correct it instead of typing it again.
void QRClaimModel::tryAgain() {
    if (m_phase != Phase::failed)
        return;
    m_phase = Phase::scanning;
    m_error.reset();
    Q_EMIT stateChanged();
}

// The sheet counts as closed before any signal goes out, so a handler that calls done() or
// cancel() again does nothing. Without a claim only finished(false) is sent.
void QRClaimModel::done() {
    if (!m_open)
        return;
    m_open = false;
    ++m_showing;
    if (m_claimed) {
        Q_EMIT claimed(*m_claimed);
        Q_EMIT claimedCell(m_claimed->id);
    }
    Q_EMIT finished(m_claimed.has_value());
}

void QRClaimModel::cancel() {
    if (!m_open)
        return;
    m_open = false;
    ++m_showing;
    Q_EMIT finished(false);
}

} // namespace tarvik::providers
