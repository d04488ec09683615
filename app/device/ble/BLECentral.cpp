/*
 * Turns calls that start Bluetooth work, and the events that answer them later, into coroutines
 * that can be awaited. An operation puts a Wait into a table under its device or characteristic
 * key, calls the backend and suspends; the matching event takes the Wait out with complete() and
 * finishes it, which resumes the caller at once, inside the event. Because resumed code may come
 * back into this object, waits leave their tables before they are finished. Values that a
 * peripheral sends by itself go to a buffer per device until they are drained.
 */
#include "device/ble/BLECentral.h"

#include "device/tools/ToolRecords.h"
#include "model/core/Clock.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

const QString kNotAvailable = u"Bluetooth is not available on this computer"_s;

std::exception_ptr internalError(const QString& message) {
    return std::make_exception_ptr(ToolError::internal(message));
}

// The stack's own words become a BLEError; without them the caller gets a ToolError with the
// fallback text.
std::exception_ptr stackError(const std::optional<QString>& error, const QString& fallback) {
    if (error)
        return std::make_exception_ptr(BLEError(*error));
    return internalError(fallback);
}

// The characteristic is put in upper case so that a request and its answer meet under one key even
// if their case differs. The id must already be canonical, as it is used unchanged.
QString characteristicKey(const QString& id, const QString& characteristic) {
    return id + u'|' + characteristic.toUpper();
}

} // namespace

// One pending operation: completed once, with bytes or an error, by whoever comes first.
struct BLECentral::Wait {
    bool done = false;
    std::exception_ptr error;
    QByteArray value;
    std::coroutine_handle<> waiter;

    // The first call wins and later ones do nothing, so an answer and a cancellation may both
    // arrive in either order. The waiter is cleared before it is resumed, so it cannot be resumed
    // twice. It runs before finish() returns, so the caller must hold a reference to the Wait.
    void finish(std::exception_ptr e, QByteArray v = {}) {
        if (done)
            return;
        done = true;
        error = std::move(e);
        value = std::move(v);
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

namespace {

// A template because Wait is private to BLECentral and cannot be named here. A wait already done
// does not suspend, which covers a backend that answers before the caller gets to co_await.
template <class W> struct WaitAwaiter {
    W* wait;
    bool await_ready() const noexcept { return wait->done; }
    void await_suspend(std::coroutine_handle<> handle) { wait->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace

std::optional<QString> canonicalDeviceId(const QString& text) {
    // The length check turns away forms such as a UUID in braces, which has 38 characters and
    // which QUuid would accept.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    // QUuid gives a null UUID for text it cannot parse, so the all-zero text, which is valid, has
    // to be told apart by comparison.
    if (uuid.isNull() && text != u"00000000-0000-0000-0000-000000000000"_s)
        return std::nullopt;
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

BLECentral::BLECentral(std::unique_ptr<BLEBackend> backend, model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend))
    , m_clock(clock) {
    m_backend->setEvents(this);
}

BLECentral::~BLECentral() {
    // Events are cut off first, so none arrives during the teardown. The waits are then failed
    // while the members still exist, since the resumed coroutines may touch them.
    m_backend->setEvents(nullptr);
    failAll(internalError(u"Bluetooth is shutting down"_s));
    for (const WaitPtr& wait : std::exchange(m_powerWaiters, {}))
        wait->finish(internalError(u"Bluetooth is shutting down"_s));
}

std::size_t BLECentral::pendingWaits() const {
    std::size_t count = 0;
    // A cancelled wait can stay in its table until an answer or a newer request removes it, so
    // only those not done are counted.
    for (const auto& w : m_powerWaiters)
        count += w->done ? 0 : 1;
    for (const auto* table :
         {&m_connectWaiters, &m_discoverWaiters, &m_readWaiters, &m_writeWaiters, &m_notifyWaiters})
        for (const auto& [key, wait] : *table)
            count += wait->done ? 0 : 1;
    return count;
}

void BLECentral::requireAdapter() const {
    if (!m_backend->available())
        throw ToolError::internal(kNotAvailable);
}

// One key holds one wait. If a second read of the same characteristic starts while the first is
// open, the first fails here and the next answer goes to the second.
BLECentral::WaitPtr BLECentral::registerWait(std::map<QString, WaitPtr>& table, const QString& key) {
    auto wait = std::make_shared<Wait>();
    auto& slot = table[key];
    if (slot)
        slot->finish(internalError(u"Replaced by a newer request"_s));
    slot = wait;
    return wait;
}

// Static, with shared ownership of the wait, so it needs neither the central nor the table entry
// once it is suspended. The subscription lives in the coroutine's frame, so cancelling works for
// as long as the wait is open.
QCoro::Task<QByteArray> BLECentral::await(WaitPtr wait, model::CancellationToken cancel) {
    const auto subscription =
        cancel.subscribe([wait] { wait->finish(internalError(u"The request was cancelled"_s)); });
    WaitAwaiter<Wait> waiting{wait.get()};
    co_await waiting;
    if (wait->error)
        std::rethrow_exception(wait->error);
    co_return wait->value;
}

void BLECentral::complete(std::map<QString, WaitPtr>& table, const QString& key, std::exception_ptr error,
                          QByteArray value) {
    // An answer that nobody waits for is dropped here.
    const auto it = table.find(key);
    if (it == table.end())
        return;
    const WaitPtr wait = it->second;
    table.erase(it);
    wait->finish(std::move(error), std::move(value));
}

void BLECentral::failDevice(const QString& id, std::exception_ptr error) {
    complete(m_connectWaiters, id, error);
    complete(m_discoverWaiters, id, error);
    m_pendingServiceDiscovery.erase(id);
    // The separator belongs to the prefix, so that it matches the whole id part of keys such as
    // "<id>|2A19".
    const QString prefix = id + u'|';
    for (auto* table : {&m_readWaiters, &m_writeWaiters, &m_notifyWaiters}) {
        // The waits are collected first and finished after the loop, because a resumed caller may
        // change the table and upset the iterator.
        std::vector<WaitPtr> taken;
        for (auto it = table->begin(); it != table->end();) {
            if (it->first.startsWith(prefix)) {
                taken.push_back(it->second);
                it = table->erase(it);
            } else {
                ++it;
            }
        }
        for (const WaitPtr& wait : taken)
            wait->finish(error);
    }
}

// Power waiters are left out: turning Bluetooth off must not end a wait for it to come on. The
// destructor ends those itself.
void BLECentral::failAll(std::exception_ptr error) {
    m_pendingServiceDiscovery.clear();
    for (auto* table :
         {&m_connectWaiters, &m_discoverWaiters, &m_readWaiters, &m_writeWaiters, &m_notifyWaiters}) {
        const auto taken = std::exchange(*table, {});
        for (const auto& [key, wait] : taken)
            wait->finish(error);
    }
}

QCoro::Task<void> BLECentral::waitForPoweredOn(model::CancellationToken cancel) {
    requireAdapter();
    if (m_backend->poweredOn())
        co_return;
    auto wait = std::make_shared<Wait>();
    m_powerWaiters.push_back(wait);
    // Looked at again after the registration, so a change between the two is not missed.
    if (m_backend->poweredOn())
        wait->finish(nullptr);
    // The failure is kept and thrown again later, so that the wait leaves the list on success,
    // error and cancellation alike.
    std::exception_ptr failure;
    try {
        co_await await(wait, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    std::erase(m_powerWaiters, wait);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<std::vector<BLEDevice>> BLECentral::scan(double seconds, std::optional<QString> nameContains,
                                                     std::optional<QStringList> serviceUuids,
                                                     model::CancellationToken cancel) {
    co_await waitForPoweredOn(cancel);
    // Cleared only once the power is on, so the result holds just what this scan hears.
    // m_discovered is kept, so devices from earlier scans can still be connected.
    m_advertised.clear();
    m_backend->startScan(serviceUuids);
    // Fractions of a millisecond are cut off: 1.2345 seconds gives 1234.
    const auto duration = model::Clock::Duration(static_cast<qint64>(std::trunc(seconds * 1000.0)));
    const QPointer<BLECentral> self(this);
    co_await m_clock.sleep(duration);
    // The central (and its backend) may have gone with the program while the scan ran.
    if (!self)
        std::rethrow_exception(internalError(u"Bluetooth is shutting down"_s));
    m_backend->stopScan();
    std::vector<BLEDevice> devices;
    devices.reserve(m_advertised.size());
    for (const auto& [id, device] : m_advertised)
        if (!nameContains || device.name.value_or(QString()).contains(*nameContains, Qt::CaseInsensitive))
            devices.push_back(device);
    // Strongest signal first, so -40 comes before -70. Equal values keep the map's order, which is
    // by id.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const BLEDevice& a, const BLEDevice& b) { return a.rssi > b.rssi; });
    co_return devices;
}

QString BLECentral::peripheral(const QString& deviceId) {
    const auto id = canonicalDeviceId(deviceId);
    if (id && m_discovered.contains(*id))
        return *id;
    if (!id || !m_backend->retrieve(*id))
        throw ToolError::invalidInput(u"Unknown device_id "_s + deviceId + u" \u2014 run ble_scan first"_s);
    // Remembered, so later calls for this device skip the retrieval and disconnect() accepts it.
    m_discovered.insert(*id);
    return *id;
}

QCoro::Task<std::vector<BLEService>> BLECentral::connect(QString deviceId, model::CancellationToken cancel) {
    co_await waitForPoweredOn(cancel);
    const QString id = peripheral(deviceId);
    if (!m_backend->isConnected(id)) {
        // Registered before the backend is called, so that an answer given during the call still
        // finds its wait. The other operations keep the same order.
        const WaitPtr wait = registerWait(m_connectWaiters, id);
        m_backend->connect(id);
        co_await await(wait, cancel);
    }
    // Discovery runs even when the device was already connected, so the returned tree is refreshed
    // on each call.
    co_await discoverTree(id, cancel);
    co_return serviceTree(id);
}

QCoro::Task<void> BLECentral::discoverTree(QString id, model::CancellationToken cancel) {
    const WaitPtr wait = registerWait(m_discoverWaiters, id);
    // Resets what an earlier discovery left; servicesDiscovered() puts in the real number.
    m_pendingServiceDiscovery[id] = 0;
    m_backend->discoverServices(id);
    co_await await(wait, cancel);
}

std::vector<BLEService> BLECentral::serviceTree(const QString& deviceId) const {
    std::vector<BLEService> tree;
    // Text that is not a UUID is passed on as it is instead of raising an error.
    const QString id = canonicalDeviceId(deviceId).value_or(deviceId);
    for (const BLEServiceInfo& service : m_backend->services(id)) {
        BLEService out{service.uuid, {}};
        for (const BLECharacteristicInfo& c : service.characteristics)
            out.characteristics.push_back({c.uuid, propertyNames(c.properties)});
        tree.push_back(std::move(out));
    }
    return tree;
}

QString BLECentral::resolveCharacteristic(const QString& deviceId, const QString& characteristic) {
    const QString id = peripheral(deviceId);
    if (!m_backend->isConnected(id))
        throw ToolError::invalidInput(u"Device "_s + deviceId +
                                      u" is not connected \u2014 call ble_connect first"_s);
    const QString wanted = characteristic.toUpper();
    for (const BLEServiceInfo& service : m_backend->services(id))
        for (const BLECharacteristicInfo& c : service.characteristics)
            if (c.uuid.toUpper() == wanted)
                return c.uuid;
    throw ToolError::invalidInput(u"Characteristic "_s + characteristic + u" not found on "_s + deviceId);
}

QCoro::Task<QByteArray> BLECentral::read(QString deviceId, QString characteristic,
                                         model::CancellationToken cancel) {
    const QString uuid = resolveCharacteristic(deviceId, characteristic);
    const QString id = peripheral(deviceId);
    const WaitPtr wait = registerWait(m_readWaiters, characteristicKey(id, uuid));
    m_backend->read(id, uuid);
    co_return co_await await(wait, cancel);
}

QCoro::Task<void> BLECentral::write(QString deviceId, QString characteristic, QByteArray data,
                                    bool withResponse, model::CancellationToken cancel) {
    const QString uuid = resolveCharacteristic(deviceId, characteristic);
    const QString id = peripheral(deviceId);
    // No answer is awaited for this kind of write, so returning means only that the bytes were
    // handed to the backend.
    if (!withResponse) {
        m_backend->write(id, uuid, data, false);
        co_return;
    }
    const WaitPtr wait = registerWait(m_writeWaiters, characteristicKey(id, uuid));
    m_backend->write(id, uuid, data, true);
    co_await await(wait, cancel);
}

QCoro::Task<void> BLECentral::setNotify(QString deviceId, QString characteristic, bool enabled,
                                        model::CancellationToken cancel) {
    const QString uuid = resolveCharacteristic(deviceId, characteristic);
    const QString id = peripheral(deviceId);
    const WaitPtr wait = registerWait(m_notifyWaiters, characteristicKey(id, uuid));
    m_backend->setNotify(id, uuid, enabled);
    co_await await(wait, cancel);
}

void BLECentral::disconnect(const QString& deviceId) {
    const auto id = canonicalDeviceId(deviceId);
    // An unknown or malformed id is ignored without an error. Open operations of the device end
    // when the backend reports the disconnection, not here.
    if (id && m_discovered.contains(*id))
        m_backend->cancelConnection(*id);
}

std::vector<BLENotification> BLECentral::drainNotifications(const QString& deviceId,
                                                            const std::optional<QString>& characteristic) {
    const QString id = canonicalDeviceId(deviceId).value_or(deviceId);
    const auto it = m_buffer.find(id);
    if (it == m_buffer.end())
        return {};
    std::vector<BLENotification> out;
    if (!characteristic) {
        out.assign(it->second.begin(), it->second.end());
        m_buffer.erase(it);
        return out;
    }
    // Splits the buffer and keeps the order of arrival in both halves: from A1, B1, A2, a drain of
    // A returns A1, A2 and leaves B1.
    std::deque<BLENotification> kept;
    for (BLENotification& n : it->second) {
        if (n.characteristic.compare(*characteristic, Qt::CaseInsensitive) == 0)
            out.push_back(std::move(n));
        else
            kept.push_back(std::move(n));
    }
    it->second = std::move(kept);
    return out;
}

// --- the stack's answers ----------------------------------------------------------------------------

void BLECentral::powerChanged(bool poweredOn) {
    if (!poweredOn) {
        failAll(internalError(u"Bluetooth was turned off"_s));
        return;
    }
    // The list is taken out first, because each resumed waitForPoweredOn() erases its own entry
    // from m_powerWaiters, which would break a loop over the member.
    for (const WaitPtr& wait : std::exchange(m_powerWaiters, {}))
        wait->finish(nullptr);
}

void BLECentral::advertised(const QString& deviceId, const std::optional<QString>& name, int rssi,
                            const QStringList& serviceUuids) {
    m_discovered.insert(deviceId);
    // A later advertisement replaces the whole record, so a device appears once, with its latest
    // signal strength.
    m_advertised[deviceId] =
        BLEDevice{deviceId, name, rssi, std::vector<QString>(serviceUuids.begin(), serviceUuids.end())};
}

void BLECentral::connected(const QString& deviceId) {
    complete(m_connectWaiters, deviceId, nullptr);
}

void BLECentral::connectFailed(const QString& deviceId, const std::optional<QString>& error) {
    complete(m_connectWaiters, deviceId, stackError(error, u"Connect failed"_s));
}

void BLECentral::disconnected(const QString& deviceId, const std::optional<QString>& error) {
    // Ends all open operations of the device. Its buffered notifications stay and can still be
    // drained.
    failDevice(deviceId, stackError(error, u"Disconnected"_s));
}

void BLECentral::servicesDiscovered(const QString& deviceId, const std::optional<QString>& error) {
    if (error) {
        complete(m_discoverWaiters, deviceId, std::make_exception_ptr(BLEError(*error)));
        return;
    }
    const std::vector<BLEServiceInfo> services = m_backend->services(deviceId);
    // With no services no characteristics event will follow, so the discovery has to end here.
    if (services.empty()) {
        m_pendingServiceDiscovery.erase(deviceId);
        complete(m_discoverWaiters, deviceId, nullptr);
        return;
    }
    // The count is set before the first request, so that answers given during the loop count down
    // from the full number.
    m_pendingServiceDiscovery[deviceId] = static_cast<qint64>(services.size());
    for (const BLEServiceInfo& service : services)
        m_backend->discoverCharacteristics(deviceId, service.uuid);
}

void BLECentral::characteristicsDiscovered(const QString& deviceId, const QString&) {
    const auto it = m_pendingServiceDiscovery.find(deviceId);
    // Only the number of answers matters, not which service each is for: with three services the
    // count goes 2, 1, 0 and the third answer ends the discovery. A missing entry is taken as 1,
    // so it reaches 0 at once.
    const qint64 left = (it == m_pendingServiceDiscovery.end() ? 1 : it->second) - 1;
    m_pendingServiceDiscovery[deviceId] = left;
    if (left < 1) {
        m_pendingServiceDiscovery.erase(deviceId);
        complete(m_discoverWaiters, deviceId, nullptr);
    }
}

void BLECentral::valueRead(const QString& deviceId, const QString& characteristic, const QByteArray& value,
                           const std::optional<QString>& error) {
    // When there is an error, await() throws it and the value passed along is never returned.
    complete(m_readWaiters, characteristicKey(deviceId, characteristic),
             error ? std::make_exception_ptr(BLEError(*error)) : nullptr, value);
}

void BLECentral::valueNotified(const QString& deviceId, const QString& characteristic,
                               const QByteArray& value) {
    BLENotification n{characteristic, hexString(value), utf8Text(value), m_clock.now().unixSeconds()};
    auto& list = m_buffer[deviceId];
    list.push_back(std::move(n));
    // The oldest values go first: the 201st pushes out the 1st, so a device that is never drained
    // cannot grow its buffer without end.
    while (list.size() > kBufferLimit)
        list.pop_front();
}

void BLECentral::valueWritten(const QString& deviceId, const QString& characteristic,
                              const std::optional<QString>& error) {
    complete(m_writeWaiters, characteristicKey(deviceId, characteristic),
             error ? std::make_exception_ptr(BLEError(*error)) : nullptr);
}

void BLECentral::notifyStateUpdated(const QString& deviceId, const QString& characteristic,
                                    const std::optional<QString>& error) {
    complete(m_notifyWaiters, characteristicKey(deviceId, characteristic),
             error ? std::make_exception_ptr(BLEError(*error)) : nullptr);
}

} // namespace tarvik::device
