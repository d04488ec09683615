#pragma once

// The records the Bluetooth LE tools read from and write to the agents, and the byte encodings they
// use. Keys are the fields' own (snake case) names.

#include "model/coding/Record.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tarvik::device {

struct ScanInput {
    std::optional<double> seconds;
    std::optional<QString> name_contains;
    std::optional<std::vector<QString>> service_uuids;
    TK_RECORD(ScanInput, TK_FIELD(seconds, optional), TK_FIELD(name_contains, optional),
              TK_FIELD(service_uuids, optional))
};

struct DeviceInput {
    QString device_id;
    TK_RECORD(DeviceInput, TK_FIELD(device_id, required))
};

struct CharacteristicInput {
    QString device_id;
    QString characteristic;
    TK_RECORD(CharacteristicInput, TK_FIELD(device_id, required), TK_FIELD(characteristic, required))
};

struct DrainInput {
    QString device_id;
    std::optional<QString> characteristic;
    TK_RECORD(DrainInput, TK_FIELD(device_id, required), TK_FIELD(characteristic, optional))
};

struct WriteInput {
    QString device_id;
    QString characteristic;
    std::optional<QString> utf8;
    std::optional<QString> hex;
    std::optional<bool> with_response;
    TK_RECORD(WriteInput, TK_FIELD(device_id, required), TK_FIELD(characteristic, required),
              TK_FIELD(utf8, optional), TK_FIELD(hex, optional), TK_FIELD(with_response, optional))
};

struct BLEDevice {
    QString device_id;
    std::optional<QString> name;
    qint64 rssi = 0;
    std::vector<QString> service_uuids;
    TK_RECORD(BLEDevice, TK_FIELD(device_id, required), TK_FIELD(name, optional), TK_FIELD(rssi, required),
              TK_FIELD(service_uuids, required))
};

struct BLECharacteristic {
    QString uuid;
    std::vector<QString> properties;
    TK_RECORD(BLECharacteristic, TK_FIELD(uuid, required), TK_FIELD(properties, required))
};

struct BLEService {
    QString uuid;
    std::vector<BLECharacteristic> characteristics;
    TK_RECORD(BLEService, TK_FIELD(uuid, required), TK_FIELD(characteristics, required))
};

struct BLENotification {
    QString characteristic;
    QString hex;
    std::optional<QString> utf8;
    double at = 0; // seconds since 1970
    TK_RECORD(BLENotification, TK_FIELD(characteristic, required), TK_FIELD(hex, required),
              TK_FIELD(utf8, optional), TK_FIELD(at, required))
};

struct ScanOutput {
    std::vector<BLEDevice> devices;
    TK_RECORD(ScanOutput, TK_FIELD(devices, required))
};

struct ConnectOutput {
    QString device_id;
    bool connected = true;
    std::vector<BLEService> services;
    TK_RECORD(ConnectOutput, TK_FIELD(device_id, required), TK_FIELD(connected, required),
              TK_FIELD(services, required))
};

struct ReadOutput {
    QString hex;
    std::optional<QString> utf8;
    TK_RECORD(ReadOutput, TK_FIELD(hex, required), TK_FIELD(utf8, optional))
};

struct OKOutput {
    bool ok = true;
    TK_RECORD(OKOutput, TK_FIELD(ok, required))
};

struct NotificationsOutput {
    std::vector<BLENotification> notifications;
    TK_RECORD(NotificationsOutput, TK_FIELD(notifications, required))
};

// Two lower-case hex digits per byte, no separators.
QString hexString(const QByteArray& bytes);
// The bytes of a hex text (spaces ignored, nothing else); nothing when it is not valid.
std::optional<QByteArray> bytesFromHex(const QString& text);
// The bytes as UTF-8 text, strictly; nothing when they are not valid UTF-8.
std::optional<QString> utf8Text(const QByteArray& bytes);

// A Bluetooth UUID as the tools write it: 4 upper-case hex digits for a 16-bit UUID of the
// Bluetooth base, 8 for a 32-bit one, else the 36-character form in upper case.
QString uuidText(const QUuid& uuid);

// The names of a characteristic's property bits, in the fixed order read, write,
// write-without-response, notify, indicate.
std::vector<QString> propertyNames(quint32 properties);

} // namespace tarvik::device
