/*
 * Declares a Bluetooth LE central whose calls start work and return, while the outcomes arrive
 * through the events receiver. Queries such as isConnected and services answer from state kept per
 * device. That state is filled by Qt's signals, so results appear only as the event loop runs.
 */
#pragma once

#include "device/ble/BLEBackend.h"

#include <QBluetoothAddress>
#include <QObject>

#include <map>
#include <memory>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QBluetoothLocalDevice;
class QLowEnergyController;
class QLowEnergyService;

namespace tarvik::device {

// The central role over Qt Bluetooth (BlueZ). The stack names devices by address, so a device id
// is "00000000-0000-0000-0000-" followed by the address's twelve hex digits: connecting needs no
// scan. Notifications are switched through the client configuration descriptor (0x2902). GUI
// thread.
class QtBLEBackend : public QObject, public BLEBackend {
    Q_OBJECT
  public:
    explicit QtBLEBackend(QObject* parent = nullptr);
    // Defined in the source file, where Peripheral and the Qt classes are complete types; the
    // unique_ptr members need that to delete them.
    ~QtBLEBackend() override;

    // The receiver is not owned and must stay valid until it is replaced or set to null. With
    // null, events are dropped.
    void setEvents(BLEBackendEvents* events) override { m_events = events; }
    bool available() const override;
    bool poweredOn() const override;
    void startScan(const std::optional<QStringList>& services) override;
    void stopScan() override;
    bool retrieve(const QString& deviceId) override;
    bool isConnected(const QString& deviceId) const override;
    void connect(const QString& deviceId) override;
    void cancelConnection(const QString& deviceId) override;
    void discoverServices(const QString& deviceId) override;
    void discoverCharacteristics(const QString& deviceId, const QString& service) override;
    std::vector<BLEServiceInfo> services(const QString& deviceId) const override;
    void read(const QString& deviceId, const QString& characteristic) override;
    void write(const QString& deviceId, const QString& characteristic, const QByteArray& bytes,
               bool withResponse) override;
    void setNotify(const QString& deviceId, const QString& characteristic, bool enabled) override;

    static QString deviceIdOf(const QBluetoothAddress& address);
    static std::optional<QBluetoothAddress> addressOf(const QString& deviceId);

  private:
    struct Peripheral;
    Peripheral* peripheral(const QString& deviceId) const;
    QLowEnergyService* serviceOf(const QString& deviceId, const QString& characteristic) const;
    void onAdvertisement(const QBluetoothDeviceInfo& info);

    BLEBackendEvents* m_events = nullptr;
    // Null when there is no usable adapter; available() tests just this.
    std::unique_ptr<QBluetoothLocalDevice> m_local;
    // Owned through its QObject parent, and null whenever `m_local` is.
    QBluetoothDeviceDiscoveryAgent* m_agent = nullptr;
    // The list from the latest startScan; no value or an empty list lets every service through.
    std::optional<QStringList> m_filter;
    // Keyed by the id text exactly as connect received it, so later calls must use the same
    // spelling. Entries stay until the backend is destroyed.
    std::map<QString, std::unique_ptr<Peripheral>> m_peripherals;
    bool m_powered = false;
};

} // namespace tarvik::device
