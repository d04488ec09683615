#pragma once

#include "model/coding/Record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvik::device {

class TarvikToolKit;

// The input of a tool that takes none: reads from any object.
struct EmptyInput {
    static EmptyInput decode(const model::ValueReader&) { return {}; }
    void encode(model::ValueWriter& w) const { (void)w.object(); }
};

// What get_device_info answers: the machine this program runs on, as it is.
struct DeviceInfo {
    QString platform;
    QString osName;
    QString osVersion;
    QString model;
    QString modelIdentifier;
    qint64 screenWidth = 0;
    qint64 screenHeight = 0;
    double scaleFactor = 1.0;
    QString preferredLanguage;
    QString timeZone;

    TK_RECORD(DeviceInfo, TK_FIELD(platform, required), TK_FIELD(osName, required),
              TK_FIELD(osVersion, required), TK_FIELD(model, required), TK_FIELD(modelIdentifier, required),
              TK_FIELD(screenWidth, required), TK_FIELD(screenHeight, required),
              TK_FIELD(scaleFactor, required), TK_FIELD(preferredLanguage, required),
              TK_FIELD(timeZone, required))
};

// The facts a DeviceInfo is made of, read afresh on every call.
struct DeviceFacts {
    QByteArray osRelease;    // the text of /etc/os-release (else /usr/lib/os-release)
    QString prettyProduct;   // the system's pretty product name
    QByteArray productName;  // the DMI product name, when the firmware gives one
    QString machine;         // the processor architecture, as uname reports it
    QStringList uiLanguages; // the person's UI languages, first preferred
    QString timeZone;
    // The primary display in logical pixels and its device pixel ratio; 0 × 0 without a display.
    qint64 screenWidth = 0;
    qint64 screenHeight = 0;
    double scaleFactor = 1.0;

    static DeviceFacts current();
};

DeviceInfo deviceInfo(const DeviceFacts& facts);

// The NAME of an os-release text; "Linux" when it has none.
QString osReleaseName(const QByteArray& osRelease);

// Registers "ios/device-info" with its one tool, get_device_info.
void registerDeviceInfoProvider(TarvikToolKit& kit);

} // namespace tarvik::device
