#pragma once

#include "device/DeviceServices.h"

#include <QCoro/QCoroTask>

namespace tarvik::testing {

// The signed-in account has agreed that its jobs may use AI services, so the device services' local
// tools run (each kind's own question still comes first).
inline void agreeToAI(device::DeviceServices& device) {
    device.setAccountAgreement([]() -> QCoro::Task<bool> { co_return true; });
}

} // namespace tarvik::testing
