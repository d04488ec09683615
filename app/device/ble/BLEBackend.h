#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik::device {

// What the Bluetooth stack knows of one characteristic and one service. UUID texts are written as
// uuidText does: 4 or 8 upper-case hex digits for the standard short forms, else 36 characters.
struct BLECharacteristicInfo {
    QString uuid;
    quint32 properties = 0; // read 0x02, write without response 0x04, write 0x08, notify 0x10, indicate 0x20
};

struct BLEServiceInfo {
    QString uuid;
    std::vector<BLECharacteristicInfo> characteristics; // those discovered so far
};

// What the stack reports to the central, on the GUI thread. Device ids are canonical (upper case);
// an error is the stack's own description, absent when it gives none.
class BLEBackendEvents {
  public:
    virtual ~BLEBackendEvents() = default;
    virtual void powerChanged(bool poweredOn) = 0;
    virtual void advertised(const QString& deviceId, const std::optional<QString>& name, int rssi,
                            const QStringList& serviceUuids) = 0;
    virtual void connected(const QString& deviceId) = 0;
    virtual void connectFailed(const QString& deviceId, const std::optional<QString>& error) = 0;
    virtual void disconnected(const QString& deviceId, const std::optional<QString>& error) = 0;
    // The services are there (count of them), or their discovery failed.
    virtual void servicesDiscovered(const QString& deviceId, const std::optional<QString>& error) = 0;
    // The characteristics of one service are there (or failed: the service counts as done).
    virtual void characteristicsDiscovered(const QString& deviceId, const QString& service) = 0;
    // The answer to a read.
    virtual void valueRead(const QString& deviceId, const QString& characteristic, const QByteArray& value,
                           const std::optional<QString>& error) = 0;
    // A value the peripheral sent by itself (a notification or an indication).
    virtual void valueNotified(const QString& deviceId, const QString& characteristic,
                               const QByteArray& value) = 0;
    virtual void valueWritten(const QString& deviceId, const QString& characteristic,
                              const std::optional<QString>& error) = 0;
    virtual void notifyStateUpdated(const QString& deviceId, const QString& characteristic,
                                    const std::optional<QString>& error) = 0;
};

// The central role of the Bluetooth stack, as BLECentral uses it: calls that start work, and answers
// through BLEBackendEvents. GUI thread.
class BLEBackend {
  public:
    virtual ~BLEBackend() = default;
    virtual void setEvents(BLEBackendEvents* events) = 0;

    virtual bool available() const = 0; // the computer has a Bluetooth adapter
    virtual bool poweredOn() const = 0;

    // Starts reporting advertisements, of devices that offer one of `services` when a list is given.
    virtual void startScan(const std::optional<QStringList>& services) = 0;
    virtual void stopScan() = 0;

    // Whether the stack can reach a device of this canonical id without a scan.
    virtual bool retrieve(const QString& deviceId) = 0;
    virtual bool isConnected(const QString& deviceId) const = 0;
    virtual void connect(const QString& deviceId) = 0;
    virtual void cancelConnection(const QString& deviceId) = 0;
    // Services, then (per service, when asked) their characteristics.
    virtual void discoverServices(const QString& deviceId) = 0;
    virtual void discoverCharacteristics(const QString& deviceId, const QString& service) = 0;
    virtual std::vector<BLEServiceInfo> services(const QString& deviceId) const = 0;

    // `characteristic` is a UUID text as services() reports it.
    virtual void read(const QString& deviceId, const QString& characteristic) = 0;
    virtual void write(const QString& deviceId, const QString& characteristic, const QByteArray& bytes,
                       bool withResponse) = 0;
    virtual void setNotify(const QString& deviceId, const QString& characteristic, bool enabled) = 0;
};

} // namespace tarvik::device
