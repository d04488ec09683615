/*
 * Stands in for home accessories without contacting any platform: the list calls finish at once
 * with nothing, and the calls for a single device fail with one fixed error. The service holds no
 * state, so calls may come in any order. Accessory symbols are looked up in a constant table.
 */
#include "device/home/HomeKitService.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

// The table is built on the first call and shared by later ones. The match is exact and
// case-sensitive, so an empty or unlisted category gets "house".
QString HomeKitAccessoryInfo::icon() const {
    static const QHash<QString, QString> kIcons = {
        {u"HMAccessoryCategoryTypeLightbulb"_s, u"lightbulb.fill"_s},
        {u"HMAccessoryCategoryTypeSwitch"_s, u"switch.2"_s},
        {u"HMAccessoryCategoryTypeOutlet"_s, u"switch.2"_s},
        {u"HMAccessoryCategoryTypeThermostat"_s, u"thermometer"_s},
        {u"HMAccessoryCategoryTypeDoorLock"_s, u"lock.fill"_s},
        {u"HMAccessoryCategoryTypeDoor"_s, u"lock.fill"_s},
        {u"HMAccessoryCategoryTypeGarageDoorOpener"_s, u"door.garage.closed"_s},
        {u"HMAccessoryCategoryTypeIPCamera"_s, u"video.fill"_s},
        {u"HMAccessoryCategoryTypeVideoDoorbell"_s, u"video.fill"_s},
        {u"HMAccessoryCategoryTypeSensor"_s, u"sensor"_s},
        {u"HMAccessoryCategoryTypeFan"_s, u"fan"_s},
        {u"HMAccessoryCategoryTypeWindow"_s, u"blinds.horizontal.closed"_s},
        {u"HMAccessoryCategoryTypeWindowCovering"_s, u"blinds.horizontal.closed"_s},
        {u"HMAccessoryCategoryTypeSprinkler"_s, u"drop"_s},
        {u"HMAccessoryCategoryTypeAirPurifier"_s, u"aqi.medium"_s},
        {u"HMAccessoryCategoryTypeBridge"_s, u"network"_s},
    };
    return kIcons.value(category, u"house"_s);
}

QString HomeKitError::errorDescription() const {
    return u"HomeKit is temporarily disabled"_s;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
HomeKitService& HomeKitService::shared() {
    static HomeKitService service;
    return service;
}

QCoro::Task<std::vector<JSONObject>> HomeKitService::listHomes() {
    co_return {};
}

QCoro::Task<std::vector<JSONObject>> HomeKitService::listCameras(std::optional<QString>) {
    co_return {};
}

QCoro::Task<std::vector<HomeKitAccessoryInfo>> HomeKitService::listAccessories() {
    co_return {};
}

QCoro::Task<JSONObject> HomeKitService::cameraSnapshot(QString) {
    // The error is kept in the task and reaches the caller when the task is awaited, not at the
    // call itself.
    throw HomeKitError();
    // Never reached, yet needed: this keyword makes the function a coroutine. Without it the throw
    // would leave directly from the call, before the caller had a task.
    co_return {};
}

QCoro::Task<JSONObject> HomeKitService::accessoryStatus(QString) {
    throw HomeKitError();
    co_return {};
}

QCoro::Task<JSONObject> HomeKitService::controlAccessory(QString, QString, boost::json::value) {
    throw HomeKitError();
    co_return {};
}

} // namespace tarvik::device
