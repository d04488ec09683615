/*
 * Does the central's work through Qt Bluetooth and turns Qt's signals into calls on the events
 * receiver. Work on a device follows a fixed order: connect makes its Peripheral entry and
 * controller, discoverServices fills the service list, and discoverCharacteristics creates one
 * service object at a time. Only then can read, write and setNotify find a characteristic. Each of
 * these records its request in a pending map when an answer is expected, because Qt's service
 * errors do not say which characteristic failed. UUIDs are passed around as the text uuidText
 * writes, and that text is also the key of the maps.
 */
#include "device/ble/QtBLEBackend.h"

#include "device/ble/BLERecords.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QLowEnergyService>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// These 24 characters and the twelve address digits make up the 36-character length of a UUID, the
// length that addressOf checks.
const QString kIdPrefix = u"00000000-0000-0000-0000-"_s;

// The reverse of uuidText, choosing the UUID width by text length: "180D" is 16-bit, "12345678" is
// 32-bit, and the rest is parsed as a full UUID. There is no error result: digits that do not
// parse give zero, and a malformed long form gives a null UUID.
QBluetoothUuid bluetoothUuid(const QString& text) {
    if (text.size() == 4)
        return QBluetoothUuid(static_cast<quint16>(text.toUShort(nullptr, 16)));
    if (text.size() == 8)
        return QBluetoothUuid(static_cast<quint32>(text.toUInt(nullptr, 16)));
    return QBluetoothUuid(QUuid::fromString(text));
}

} // namespace

// The state of one device. Signal handlers hold a raw pointer to it, so it must not move or vanish
// while its controller can still emit. For that reason it sits on the heap, and its map entry is
// kept after a disconnect.
struct QtBLEBackend::Peripheral {
    std::unique_ptr<QLowEnergyController> controller;
    // Keeps the order in which the controller listed the services; the map below is sorted by text
    // and would lose it.
    std::vector<QBluetoothUuid> serviceOrder;
    std::map<QString, QLowEnergyService*> services; // by uuid text; owned by the controller
    // Lets the handlers tell the loss of a working link from an attempt that never succeeded.
    bool connected = false;
    // The operations of each kind now waiting, so that a service's error can be told to them.
    std::map<QString, QString> pendingRead, pendingWrite, pendingNotify; // characteristic → service
};

// Uses the first adapter in the list. With no adapter or an invalid one, `m_local` and `m_agent`
// stay null; scans then do nothing and connect reports a failure.
QtBLEBackend::QtBLEBackend(QObject* parent)
    : QObject(parent) {
    const QList<QBluetoothHostInfo> adapters = QBluetoothLocalDevice::allDevices();
    if (adapters.isEmpty())
        return;
    m_local = std::make_unique<QBluetoothLocalDevice>(adapters.first().address());
    if (!m_local->isValid()) {
        m_local.reset();
        return;
    }
    // Read before the signal is connected, so that the first change is compared with the real
    // state and not with the default false.
    m_powered = m_local->hostMode() != QBluetoothLocalDevice::HostPoweredOff;
    QObject::connect(m_local.get(), &QBluetoothLocalDevice::hostModeStateChanged, this,
                     [this](QBluetoothLocalDevice::HostMode mode) {
                         // Several host modes count as powered, for example connectable and
                         // discoverable. A move between them leaves this value as it was and is
                         // not reported.
                         const bool powered = mode != QBluetoothLocalDevice::HostPoweredOff;
                         if (powered == m_powered)
                             return;
                         m_powered = powered;
                         if (m_events)
                             m_events->powerChanged(powered);
                     });
    m_agent = new QBluetoothDeviceDiscoveryAgent(m_local->address(), this);
    m_agent->setLowEnergyDiscoveryTimeout(0); // until stopped
    QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                     [this](const QBluetoothDeviceInfo& info) { onAdvertisement(info); });
    // Changes to a device already found take the same path as a first sighting, so one device can
    // be reported many times in a scan.
    QObject::connect(
        m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
        [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { onAdvertisement(info); });
}

QtBLEBackend::~QtBLEBackend() {
    // Cleared first, so that a handler triggered while the controllers are being destroyed finds
    // no receiver to call.
    m_events = nullptr;
    m_peripherals.clear();
}

// The number drops leading zeros and the padding puts them back: 00:1A:7D:DA:71:13 is 1a7dda7113
// as a number and ends the id as 001A7DDA7113.
QString QtBLEBackend::deviceIdOf(const QBluetoothAddress& address) {
    return kIdPrefix + QString::number(address.toUInt64(), 16).rightJustified(12, u'0').toUpper();
}

// Undoes deviceIdOf. Length, prefix and digits are checked, but a value only means that the id is
// well formed, not that such a device is near.
std::optional<QBluetoothAddress> QtBLEBackend::addressOf(const QString& deviceId) {
    if (deviceId.size() != 36 || !deviceId.startsWith(kIdPrefix, Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const quint64 value = deviceId.mid(kIdPrefix.size()).toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QBluetoothAddress(value);
}

bool QtBLEBackend::available() const {
    return m_local != nullptr;
}

// Answers from the last mode that was seen, without asking the adapter again.
bool QtBLEBackend::poweredOn() const {
    return m_local && m_powered;
}

// Drops devices that do not announce Low Energy support, then applies the service filter here,
// since startScan hands the agent no filter.
void QtBLEBackend::onAdvertisement(const QBluetoothDeviceInfo& info) {
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration) || !m_events)
        return;
    QStringList uuids;
    for (const QBluetoothUuid& uuid : info.serviceUuids())
        uuids.append(uuidText(uuid));
    // One matching service is enough to pass. The comparison is by exact text, so the filter must
    // hold the form uuidText writes: "180D" matches and "180d" does not.
    if (m_filter && !m_filter->isEmpty()) {
        const bool offered = std::any_of(uuids.begin(), uuids.end(),
                                         [this](const QString& u) { return m_filter->contains(u); });
        if (!offered)
            return;
    }
    const QString name = info.name();
    // An empty name is passed on as no value, so that the receiver can tell an unnamed device by
    // the missing value alone.
    m_events->advertised(deviceIdOf(info.address()),
                         name.isEmpty() ? std::nullopt : std::optional<QString>(name), info.rssi(), uuids);
}

void QtBLEBackend::startScan(const std::optional<QStringList>& services) {
    if (!m_agent)
        return;
    // Set before the agent starts, because its signals are checked against this filter.
    m_filter = services;
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBLEBackend::stopScan() {
    if (m_agent && m_agent->isActive())
        m_agent->stop();
}

// Needs no earlier scan: the address is part of the id, so any well-formed id will do once there
// is an adapter.
bool QtBLEBackend::retrieve(const QString& deviceId) {
    return m_local && addressOf(deviceId).has_value();
}

// Null for an id that connect has not accepted. A result that is not null does not mean that the
// link is up; `connected` tells that.
QtBLEBackend::Peripheral* QtBLEBackend::peripheral(const QString& deviceId) const {
    const auto it = m_peripherals.find(deviceId);
    return it == m_peripherals.end() ? nullptr : it->second.get();
}

bool QtBLEBackend::isConnected(const QString& deviceId) const {
    const Peripheral* p = peripheral(deviceId);
    return p && p->connected;
}

// Starts a connection; the outcome comes later as a connected or connectFailed event. An id that
// cannot be parsed, or a missing adapter, fails at once through the same event.
void QtBLEBackend::connect(const QString& deviceId) {
    const auto address = addressOf(deviceId);
    if (!address || !m_local) {
        if (m_events)
            m_events->connectFailed(deviceId, std::nullopt);
        return;
    }
    auto& slot = m_peripherals[deviceId];
    // The controller and its handlers are set up once per device. A later connect reuses them, as
    // connecting the signals again would deliver each event twice.
    if (!slot) {
        slot = std::make_unique<Peripheral>();
        // createCentral takes a device info. As no scan result is needed here, one is built from
        // the address alone and marked as Low Energy by hand.
        QBluetoothDeviceInfo info(*address, QString(), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        slot->controller.reset(QLowEnergyController::createCentral(info, m_local->address()));
        QLowEnergyController* controller = slot->controller.get();
        Peripheral* p = slot.get();
        QObject::connect(controller, &QLowEnergyController::connected, this, [this, p, deviceId] {
            p->connected = true;
            if (m_events)
                m_events->connected(deviceId);
        });
        QObject::connect(controller, &QLowEnergyController::disconnected, this, [this, p, deviceId] {
            // Read before it is cleared, because it decides below between a lost link and a failed
            // attempt.
            const bool was = p->connected;
            p->connected = false;
            // With both containers empty, serviceOf finds nothing, so reads and writes fail as
            // unavailable until discovery has run again.
            p->services.clear();
            p->serviceOrder.clear();
            if (!m_events)
                return;
            if (was)
                m_events->disconnected(deviceId, std::nullopt);
            else
                m_events->connectFailed(deviceId, std::nullopt);
        });
        // Uses the same split as above, but passes on Qt's error text.
        QObject::connect(controller, &QLowEnergyController::errorOccurred, this,
                         [this, p, deviceId, controller](QLowEnergyController::Error) {
                             if (!m_events)
                                 return;
                             if (p->connected)
                                 m_events->disconnected(deviceId, controller->errorString());
                             else
                                 m_events->connectFailed(deviceId, controller->errorString());
                         });
        QObject::connect(controller, &QLowEnergyController::discoveryFinished, this,
                         [this, p, deviceId, controller] {
                             // Rebuilt from the controller's full list, so a repeated discovery
                             // does not list a service twice.
                             p->serviceOrder.clear();
                             for (const QBluetoothUuid& uuid : controller->services())
                                 p->serviceOrder.push_back(uuid);
                             if (m_events)
                                 m_events->servicesDiscovered(deviceId, std::nullopt);
                         });
    }
    slot->controller->connectToDevice();
}

// Only asks for the disconnect; the event comes from the handler of the controller's disconnected
// signal. An unknown id is ignored.
void QtBLEBackend::cancelConnection(const QString& deviceId) {
    if (Peripheral* p = peripheral(deviceId))
        p->controller->disconnectFromDevice();
}

// Starts a fresh discovery. An unknown device still gets an event, with an error text, so that a
// waiting caller has an answer.
void QtBLEBackend::discoverServices(const QString& deviceId) {
    Peripheral* p = peripheral(deviceId);
    if (!p) {
        if (m_events)
            m_events->servicesDiscovered(deviceId, u"The device is not connected"_s);
        return;
    }
    // Service objects from an earlier discovery are deleted now instead of staying until the
    // controller goes. The map must be emptied right after, as its pointers are then dangling.
    for (auto& [uuid, service] : p->services)
        delete service;
    p->services.clear();
    p->controller->discoverServices();
}

// Creates the object for one service, attaches its handlers and starts the detail discovery. A
// service that the controller cannot create is reported as finished, and services() then shows it
// without characteristics.
void QtBLEBackend::discoverCharacteristics(const QString& deviceId, const QString& serviceText) {
    Peripheral* p = peripheral(deviceId);
    if (!p)
        return;
    // The controller is the parent, so it deletes the object with itself unless discoverServices
    // does so earlier.
    QLowEnergyService* service =
        p->controller->createServiceObject(bluetoothUuid(serviceText), p->controller.get());
    if (!service) {
        if (m_events)
            m_events->characteristicsDiscovered(deviceId, serviceText);
        return;
    }
    p->services[serviceText] = service;
    QObject::connect(service, &QLowEnergyService::stateChanged, this,
                     [this, deviceId, serviceText](QLowEnergyService::ServiceState state) {
                         // The state passes through other values on the way; the characteristics
                         // are complete only in this one.
                         if (state == QLowEnergyService::RemoteServiceDiscovered && m_events)
                             m_events->characteristicsDiscovered(deviceId, serviceText);
                     });
    QObject::connect(service, &QLowEnergyService::characteristicRead, this,
                     [this, p, deviceId](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                         const QString uuid = uuidText(c.uuid());
                         // Removed before the event goes out, so that a receiver that starts a new
                         // read from inside the event does not lose its new entry.
                         p->pendingRead.erase(uuid);
                         if (m_events)
                             m_events->valueRead(deviceId, uuid, value, std::nullopt);
                     });
    // Touches no pending map, since these values come from the device without a request.
    QObject::connect(service, &QLowEnergyService::characteristicChanged, this,
                     [this, deviceId](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                         if (m_events)
                             m_events->valueNotified(deviceId, uuidText(c.uuid()), value);
                     });
    QObject::connect(service, &QLowEnergyService::characteristicWritten, this,
                     [this, p, deviceId](const QLowEnergyCharacteristic& c, const QByteArray&) {
                         const QString uuid = uuidText(c.uuid());
                         p->pendingWrite.erase(uuid);
                         if (m_events)
                             m_events->valueWritten(deviceId, uuid, std::nullopt);
                     });
    QObject::connect(
        service, &QLowEnergyService::descriptorWritten, this,
        [this, p, deviceId](const QLowEnergyDescriptor& d, const QByteArray&) {
            // Only a write to the client configuration descriptor completes a setNotify call.
            if (d.uuid() != QBluetoothUuid(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration))
                return;
            for (auto it = p->pendingNotify.begin(); it != p->pendingNotify.end();) {
                const QString uuid = it->first;
                it = p->pendingNotify.erase(it);
                if (m_events)
                    m_events->notifyStateUpdated(deviceId, uuid, std::nullopt);
                break;
            }
        });
    QObject::connect(
        service, &QLowEnergyService::errorOccurred, this,
        [this, p, deviceId, serviceText](QLowEnergyService::ServiceError error) {
            if (!m_events)
                return;
            // The signal gives the kind of error but not the characteristic, so the operation is
            // looked up by its service. If 2A19 waits on 180F and 2A37 on 180D, an error from 180D
            // skips 2A19 and fails 2A37. One error ends at most one operation.
            auto failFirst = [&](std::map<QString, QString>& pending, auto report) {
                for (auto it = pending.begin(); it != pending.end(); ++it) {
                    if (it->second != serviceText)
                        continue;
                    // Copied because the key goes away with the entry. The loop must also end
                    // after the erase, as the iterator is no longer valid.
                    const QString uuid = it->first;
                    pending.erase(it);
                    report(uuid);
                    return;
                }
            };
            switch (error) {
            case QLowEnergyService::CharacteristicReadError:
                failFirst(p->pendingRead, [&](const QString& u) {
                    m_events->valueRead(deviceId, u, {}, u"The characteristic could not be read"_s);
                });
                break;
            case QLowEnergyService::CharacteristicWriteError:
                failFirst(p->pendingWrite, [&](const QString& u) {
                    m_events->valueWritten(deviceId, u, u"The characteristic could not be written"_s);
                });
                break;
            case QLowEnergyService::DescriptorWriteError:
                failFirst(p->pendingNotify, [&](const QString& u) {
                    m_events->notifyStateUpdated(deviceId, u, u"Notifications could not be changed"_s);
                });
                break;
            default:
                break;
            }
        });
    // Comes last, so that the state handler is in place before the first state change.
    service->discoverDetails();
}

// Lists services in discovery order, including those whose characteristics have not been
// discovered, which get an empty list.
std::vector<BLEServiceInfo> QtBLEBackend::services(const QString& deviceId) const {
    std::vector<BLEServiceInfo> out;
    const Peripheral* p = peripheral(deviceId);
    if (!p)
        return out;
    for (const QBluetoothUuid& uuid : p->serviceOrder) {
        BLEServiceInfo info{uuidText(uuid), {}};
        // Qt's property flags have the same bit values that propertyNames tests, so they are
        // passed on as a plain number.
        if (const auto it = p->services.find(info.uuid); it != p->services.end())
            for (const QLowEnergyCharacteristic& c : it->second->characteristics())
                info.characteristics.push_back(
                    {uuidText(c.uuid()), static_cast<quint32>(c.properties().toInt())});
        out.push_back(std::move(info));
    }
    return out;
}

// Searches the services in discovery order, so the first one wins when two contain the same
// characteristic UUID. Null covers an unknown device, a missing discovery and an unknown
// characteristic alike.
QLowEnergyService* QtBLEBackend::serviceOf(const QString& deviceId, const QString& characteristic) const {
    const Peripheral* p = peripheral(deviceId);
    if (!p)
        return nullptr;
    const QBluetoothUuid uuid = bluetoothUuid(characteristic);
    for (const QBluetoothUuid& s : p->serviceOrder) {
        const auto it = p->services.find(uuidText(s));
        if (it != p->services.end() && it->second->characteristic(uuid).isValid())
            return it->second;
    }
    return nullptr;
}

void QtBLEBackend::read(const QString& deviceId, const QString& characteristic) {
    QLowEnergyService* service = serviceOf(deviceId, characteristic);
    if (!service) {
        if (m_events)
            m_events->valueRead(deviceId, characteristic, {}, u"The characteristic is not available"_s);
        return;
    }
    // Recorded before the request is sent, so that an error can be matched to it. The handler
    // erases by uuidText's form, so `characteristic` must come in that form, such as "2A19". The
    // peripheral exists here, because serviceOf found a service in it.
    peripheral(deviceId)->pendingRead[characteristic] = uuidText(service->serviceUuid());
    service->readCharacteristic(service->characteristic(bluetoothUuid(characteristic)));
}

void QtBLEBackend::write(const QString& deviceId, const QString& characteristic, const QByteArray& bytes,
                         bool withResponse) {
    QLowEnergyService* service = serviceOf(deviceId, characteristic);
    if (!service) {
        // A write without response reports nothing, neither this failure nor a success, so a
        // caller must not wait for an event after one.
        if (withResponse && m_events)
            m_events->valueWritten(deviceId, characteristic, u"The characteristic is not available"_s);
        return;
    }
    // Only a write with response gets an answer from the device, so only that kind is recorded as
    // waiting.
    if (withResponse)
        peripheral(deviceId)->pendingWrite[characteristic] = uuidText(service->serviceUuid());
    service->writeCharacteristic(service->characteristic(bluetoothUuid(characteristic)), bytes,
                                 withResponse ? QLowEnergyService::WriteWithResponse
                                              : QLowEnergyService::WriteWithoutResponse);
}

void QtBLEBackend::setNotify(const QString& deviceId, const QString& characteristic, bool enabled) {
    QLowEnergyService* service = serviceOf(deviceId, characteristic);
    // Each step falls back to an invalid object, so a missing service, characteristic or
    // descriptor all end in the one check below.
    const QLowEnergyCharacteristic c =
        service ? service->characteristic(bluetoothUuid(characteristic)) : QLowEnergyCharacteristic();
    const QLowEnergyDescriptor descriptor =
        c.isValid() ? c.clientCharacteristicConfiguration() : QLowEnergyDescriptor();
    if (!descriptor.isValid()) {
        if (m_events)
            m_events->notifyStateUpdated(deviceId, characteristic, u"The characteristic cannot notify"_s);
        return;
    }
    peripheral(deviceId)->pendingNotify[characteristic] = uuidText(service->serviceUuid());
    // Notification is preferred, and indication is used only when Notify is absent: properties
    // 0x30 enable notifications, 0x20 indications. Switching off writes the same value for both.
    const bool indicate = !(c.properties() & QLowEnergyCharacteristic::Notify);
    service->writeDescriptor(descriptor, !enabled   ? QLowEnergyCharacteristic::CCCDDisable
                                         : indicate ? QLowEnergyCharacteristic::CCCDEnableIndication
                                                    : QLowEnergyCharacteristic::CCCDEnableNotification);
}

} // namespace tarvik::device
