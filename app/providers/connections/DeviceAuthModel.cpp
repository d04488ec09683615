#include "DeviceAuthModel.h"

#include "ProviderRecord.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/DeviceAuthCalls.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"

#include <QPointer>

#include <algorithm>

namespace tarvik::providers {

std::chrono::seconds DeviceAuthModel::intervalFrom(qint64 seconds) {
    if (seconds < 0)
        return std::chrono::seconds(5);
    return std::chrono::seconds(std::clamp<qint64>(seconds, 1, 3600));
}

DeviceAuthModel::~DeviceAuthModel() {
    stopPolling();
}

void DeviceAuthModel::begin(Inputs inputs) {
    stopPolling();
    m_inputs = std::move(inputs);
    m_phase = Phase::loading;
    m_userCode.clear();
    m_verificationUrl.clear();
    m_deviceAuthId.clear();
    m_pollInterval = std::chrono::seconds(5);
    m_pasteMode = false;
    m_pastedCode.clear();
    m_isSubmitting = false;
    m_error.reset();
    m_pollsTaken = 0;
    m_open = true;
    const std::uint64_t showing = ++m_showing;
    Q_EMIT inputsChanged();
    Q_EMIT pastedCodeChanged();
    Q_EMIT stateChanged();
    model::launch(this, startAuthorization(showing), QStringLiteral("device authorisation"));
}

void DeviceAuthModel::openFor(const QVariant& provider, const QString& orgId) {
    const auto record = providerFromVariant(provider);
    if (!record)
        return;
    begin(Inputs{sheetProviderOf(*record), orgId});
}

QString DeviceAuthModel::phaseName() const {
    switch (m_phase) {
    case Phase::loading:
        return QStringLiteral("loading");
    case Phase::showCode:
        return QStringLiteral("showCode");
    case Phase::success:
        return QStringLiteral("success");
    case Phase::failed:
        return QStringLiteral("failed");
    }
    return {};
}

void DeviceAuthModel::setPastedCode(const QString& code) {
    if (m_pastedCode == code)
        return;
    m_pastedCode = code;
    Q_EMIT pastedCodeChanged();
    Q_EMIT stateChanged();
}

void DeviceAuthModel::fail(const QString& text) {
    m_error = text;
    m_phase = Phase::failed;
    Q_EMIT stateChanged();
}

QCoro::Task<void> DeviceAuthModel::startAuthorization(std::uint64_t showing) {
    const auto& s = services();
    if (!s || !s->api)
        co_return;
    QPointer<DeviceAuthModel> self(this);
    try {
        const api::DeviceAuthStartResponse answer =
            co_await api::startDeviceAuth(*s->api, m_inputs.provider.id, m_inputs.orgId);
        if (!self || showing != m_showing)
            co_return;
        m_userCode = answer.userCode;
        m_verificationUrl = answer.verificationUrl;
        m_deviceAuthId = answer.deviceAuthId;
        m_pollInterval = intervalFrom(answer.interval);
        m_pasteMode = answer.pasteMode.value_or(false);
        m_phase = Phase::showCode;
        Q_EMIT stateChanged();
        if (!m_pasteMode)
            startPolling();
    } catch (const std::exception& error) {
        if (self && showing == m_showing)
            fail(api::describeError(error));
    }
}

void DeviceAuthModel::startPolling() {
    m_pollStop.cancel(); // an earlier loop ends at once
    m_pollStop = model::CancellationToken();
    const std::uint64_t loop = ++m_loop;
    m_polling = true;
    model::launch(this, pollUntilDone(loop, m_pollStop), QStringLiteral("device authorisation poll"));
}

void DeviceAuthModel::stopPolling() {
    ++m_loop;
    m_polling = false;
    m_pollStop.cancel(); // a loop waiting for its next poll ends now
}

QCoro::Task<void> DeviceAuthModel::pollUntilDone(std::uint64_t loop, model::CancellationToken stop) {
    const auto& s = services();
    if (!s || !s->api)
        co_return;
    model::Clock& clock = s->clock ? *s->clock : model::Clock::system();
    api::APIService& client = *s->api;
    QPointer<DeviceAuthModel> self(this);
    while (self && loop == m_loop) {
        const bool waited = co_await clock.sleepUnlessCancelled(m_pollInterval, stop);
        if (!waited || !self || loop != m_loop)
            co_return;
        std::optional<api::DeviceAuthPollResponse> answer;
        try {
            answer = co_await api::pollDeviceAuth(client, m_inputs.provider.id, m_deviceAuthId);
        } catch (const std::exception&) {
            // A failed poll is not the flow's end: the next one follows after the interval.
        }
        if (!self || loop != m_loop)
            co_return;
        ++m_pollsTaken;
        if (!answer)
            continue;
        if (answer->status == QLatin1String("complete")) {
            m_polling = false;
            m_phase = Phase::success;
            Q_EMIT stateChanged();
            co_return;
        }
        if (answer->status == QLatin1String("failed") || answer->status == QLatin1String("expired")) {
            m_polling = false;
            fail(answer->error.value_or(QStringLiteral("Authorization failed or expired")));
            co_return;
        }
    }
}

void DeviceAuthModel::submitPastedCode() {
    const QString code = m_pastedCode.trimmed();
    if (code.isEmpty() || m_isSubmitting || !m_open)
        return;
    m_isSubmitting = true;
    Q_EMIT stateChanged();
    model::launch(this, submit(m_showing, code), QStringLiteral("device code submission"));
}

QCoro::Task<void> DeviceAuthModel::submit(std::uint64_t showing, QString code) {
    const auto& s = services();
    QPointer<DeviceAuthModel> self(this);
    std::optional<api::DeviceAuthPollResponse> answer;
    std::optional<QString> failure;
    try {
        if (!s || !s->api)
            throw api::APIError::invalidURL();
        answer = co_await api::completeDeviceAuth(*s->api, m_inputs.provider.id, m_deviceAuthId, code);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (!self || showing != m_showing)
        co_return;
    m_isSubmitting = false;
    if (failure) {
        fail(*failure);
    } else if (answer->status == QLatin1String("complete")) {
        m_phase = Phase::success;
        Q_EMIT stateChanged();
    } else if (answer->status == QLatin1String("failed") || answer->status == QLatin1String("expired")) {
        fail(answer->error.value_or(QStringLiteral("Authorization failed")));
    } else {
        fail(QStringLiteral("Unexpected response: ") + answer->status);
    }
}

void DeviceAuthModel::openVerificationPage() {
    const QUrl url(m_verificationUrl, QUrl::StrictMode);
    if (!isWebAddress(url))
        return;
    if (!m_pasteMode && !m_userCode.isEmpty())
        copyCode();
    openURL(url);
}

void DeviceAuthModel::copyCode() {
    if (const auto& s = services(); s && s->copyText)
        s->copyText(m_userCode);
}

void DeviceAuthModel::tryAgain() {
    if (!m_open)
        return;
    stopPolling();
    m_phase = Phase::loading;
    m_error.reset();
    m_isSubmitting = false;
    const std::uint64_t showing = ++m_showing;
    Q_EMIT stateChanged();
    model::launch(this, startAuthorization(showing), QStringLiteral("device authorisation"));
}

void DeviceAuthModel::finish() {
    if (!m_open || m_phase != Phase::success)
        return;
    m_open = false;
    stopPolling();
    ++m_showing;
    Q_EMIT finished(true);
}

void DeviceAuthModel::cancel() {
    stopPolling();
    if (!m_open)
        return;
    m_open = false;
    ++m_showing;
    Q_EMIT finished(false);
}

} // namespace tarvik::providers
