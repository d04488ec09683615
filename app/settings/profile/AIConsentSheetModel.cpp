#include "settings/profile/AIConsentSheetModel.h"

#include "model/async/Launch.h"

namespace tarvik::settings::profile {

AIConsentSheetModel::AIConsentSheetModel(QObject* parent)
    : QObject(parent) {}

void AIConsentSheetModel::setGate(AIConsent* gate) {
    if (gate == m_gate)
        return;
    m_gate = gate;
    Q_EMIT gateChanged();
}

void AIConsentSheetModel::reset() {
    if (m_saving)
        return;
    m_failure.reset();
    Q_EMIT stateChanged();
}

void AIConsentSheetModel::agree() {
    if (m_saving)
        return;
    m_saving = true;
    m_failure.reset();
    Q_EMIT stateChanged();
    model::launch(this, recordAgreement(), QStringLiteral("ai consent"));
}

QCoro::Task<void> AIConsentSheetModel::recordAgreement() {
    QPointer<AIConsentSheetModel> self(this);
    bool recorded = false;
    if (m_gate) {
        try {
            co_await m_gate->record();
            recorded = true;
        } catch (const std::exception&) {
            recorded = false;
        }
    }
    if (!self)
        co_return;
    if (recorded) {
        // The presenter hears of the agreement before the sheet closes, so that whatever waits for
        // the closing (the composer's parked send) knows the answer by then.
        Q_EMIT agreed();
        Q_EMIT closeRequested();
    } else {
        m_failure = kFailure;
    }
    m_saving = false;
    Q_EMIT stateChanged();
}

void AIConsentSheetModel::notNow() {
    Q_EMIT declined();
    Q_EMIT closeRequested();
}

} // namespace tarvik::settings::profile
