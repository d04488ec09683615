#include "device/common/TaskProbe.h"
#include "support/screens/ScreenRegistry.h"

#include "device/ble/BLEAccess.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// A question that is open: the access asks, and the answer goes nowhere.
std::unique_ptr<device::BLEAccess> askingAccess() {
    auto access = std::make_unique<device::BLEAccess>(nullptr);
    probe(access->request());
    return access;
}

void addConsent(ScreenRegistry& registry, const QString& name, bool dark) {
    registry.add({name, u"The Bluetooth question before an agent first uses Bluetooth"_s, QSize(720, 480),
                  [dark](ScreenStage& stage) {
                      stage.setDark(dark);
                      device::BLEAccess* access = stage.keep(askingAccess());
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/ConsentScreen.qml"_s),
                                 {{u"access"_s, QVariant::fromValue(access)}});
                  }});
}

} // namespace

void addDeviceScreens(ScreenRegistry& registry) {
    addConsent(registry, u"device-bluetooth-consent"_s, false);
    addConsent(registry, u"device-bluetooth-consent-dark"_s, true);
}

} // namespace tarvik::testing
