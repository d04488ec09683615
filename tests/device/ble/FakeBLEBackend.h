#pragma once

// A scripted Bluetooth stack: peripherals the test describes, answers given at once (or held back
// for the test to give), and a record of what the central asked for. Header only.

#include "device/ble/BLEBackend.h"

#include <map>
#include <optional>
#include <vector>

namespace tarvik::testing {

using device::BLECharacteristicInfo;
using device::BLEServiceInfo;

struct FakePeripheral {
    std::optional<QString> name;
    int rssi = -60;
    QStringList advertisedServices;
    std::vector<BLEServiceInfo> services; // with their characteristics
    bool advertising = true;
    bool connected = false;
};

class FakeBLEBackend final : public device::BLEBackend {
  public:
    // The scripted world.
    bool adapter = true;
    bool powered = true;
    bool answerAtOnce = true;              // connects, discoveries, reads, writes and notify changes
    std::map<QString, FakePeripheral> all; // every peripheral the stack can reach, by id
    std::map<QString, QByteArray> values;  // what reads answer, by "id|UUID"

    // What the central asked for.
    std::vector<std::optional<QStringList>> scans;
    int connects = 0;
    int serviceDiscoveries = 0;
    std::vector<QString> reads;
    std::vector<std::pair<QByteArray, bool>> writes;
    std::vector<std::pair<QString, bool>> notifies;
    bool scanning = false;

    device::BLEBackendEvents* events = nullptr;

    void setEvents(device::BLEBackendEvents* e) override { events = e; }
    bool available() const override { return adapter; }
    bool poweredOn() const override { return adapter && powered; }
    void startScan(const std::optional<QStringList>& services) override {
        scans.push_back(services);
        scanning = true;
        for (const auto& [id, p] : all)
            if (p.advertising)
                advertise(id);
    }
    void stopScan() override { scanning = false; }
    bool retrieve(const QString& id) override { return all.contains(id); }
    bool isConnected(const QString& id) const override {
        const auto it = all.find(id);
        return it != all.end() && it->second.connected;
    }
    void connect(const QString& id) override {
        ++connects;
        if (answerAtOnce)
            finishConnect(id);
    }
    void cancelConnection(const QString& id) override { drop(id); }
    void discoverServices(const QString& id) override {
        ++serviceDiscoveries;
        if (answerAtOnce)
            events->servicesDiscovered(id, std::nullopt);
    }
    void discoverCharacteristics(const QString& id, const QString& service) override {
        if (answerAtOnce)
            events->characteristicsDiscovered(id, service);
    }
    std::vector<BLEServiceInfo> services(const QString& id) const override {
        const auto it = all.find(id);
        return it == all.end() ? std::vector<BLEServiceInfo>{} : it->second.services;
    }
    void read(const QString& id, const QString& c) override {
        reads.push_back(c);
        if (answerAtOnce)
            events->valueRead(id, c, values[id + u'|' + c], std::nullopt);
    }
    void write(const QString& id, const QString& c, const QByteArray& bytes, bool withResponse) override {
        writes.emplace_back(bytes, withResponse);
        if (answerAtOnce && withResponse)
            events->valueWritten(id, c, std::nullopt);
    }
    void setNotify(const QString& id, const QString& c, bool enabled) override {
        notifies.emplace_back(c, enabled);
        if (answerAtOnce)
            events->notifyStateUpdated(id, c, std::nullopt);
    }

    // Scripted events.
    void advertise(const QString& id) {
        const FakePeripheral& p = all.at(id);
        events->advertised(id, p.name, p.rssi, p.advertisedServices);
    }
    void finishConnect(const QString& id) {
        all.at(id).connected = true;
        events->connected(id);
    }
    void drop(const QString& id) {
        if (auto it = all.find(id); it != all.end() && it->second.connected) {
            it->second.connected = false;
            events->disconnected(id, std::nullopt);
        }
    }
    void setPower(bool on) {
        powered = on;
        events->powerChanged(on);
    }
};

} // namespace tarvik::testing
