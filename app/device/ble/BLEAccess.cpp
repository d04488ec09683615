/*
 * Passes requests and answers on to one ConsentQuestion, whose callback becomes the askingChanged
 * signal, so QML can follow the open question.
 */
#include "device/ble/BLEAccess.h"

namespace tarvik::device {

BLEAccess::BLEAccess(model::Settings* settings, QObject* parent)
    : QObject(parent)
    , m_question(settings, QString(settingsKey), [this] { Q_EMIT askingChanged(); }) {}

BLEAccess::~BLEAccess() = default;

QCoro::Task<bool> BLEAccess::request() {
    return m_question.request();
}

void BLEAccess::answer(bool allowed) {
    m_question.answer(allowed);
}

} // namespace tarvik::device
