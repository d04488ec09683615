#pragma once

#include "device/ble/BLEBackend.h"
#include "device/ble/BLERecords.h"
#include "model/core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tarvik::model {
class Clock;
}

namespace tarvik::device {

// The one object through which the Bluetooth LE tools reach peripherals: the stack's answers turned
// into awaitable operations, and a bounded buffer per device of the values nobody waited for.
//
// Device ids are brought to upper case before they are used as keys. Every wait ends: with its
// answer; with "Disconnected" when its device drops; with an error when Bluetooth leaves the
// powered-on state or a newer wait takes its key; or when the call's token is cancelled (the kit's
// time-out). Without an adapter, scans and connects fail at once. GUI thread.
class BLECentral : public QObject, private BLEBackendEvents {
    Q_OBJECT
  public:
    BLECentral(std::unique_ptr<BLEBackend> backend, model::Clock& clock, QObject* parent = nullptr);
    ~BLECentral() override;

    static constexpr std::size_t kBufferLimit = 200;

    QCoro::Task<void> waitForPoweredOn(model::CancellationToken cancel = {});
    // `serviceUuids` are texts in the stack's form (uuidText).
    QCoro::Task<std::vector<BLEDevice>> scan(double seconds, std::optional<QString> nameContains,
                                             std::optional<QStringList> serviceUuids,
                                             model::CancellationToken cancel = {});
    QCoro::Task<std::vector<BLEService>> connect(QString deviceId, model::CancellationToken cancel = {});
    QCoro::Task<QByteArray> read(QString deviceId, QString characteristic,
                                 model::CancellationToken cancel = {});
    QCoro::Task<void> write(QString deviceId, QString characteristic, QByteArray data, bool withResponse,
                            model::CancellationToken cancel = {});
    QCoro::Task<void> setNotify(QString deviceId, QString characteristic, bool enabled,
                                model::CancellationToken cancel = {});
    void disconnect(const QString& deviceId);
    std::vector<BLENotification> drainNotifications(const QString& deviceId,
                                                    const std::optional<QString>& characteristic);

    std::vector<BLEService> serviceTree(const QString& deviceId) const;
    // Waits now registered (for tests).
    std::size_t pendingWaits() const;

  private:
    struct Wait;
    using WaitPtr = std::shared_ptr<Wait>;

    // The canonical id of a known or retrievable device; ToolError "Unknown device_id …" else.
    QString peripheral(const QString& deviceId);
    // The stack's text of a characteristic of a connected device.
    QString resolveCharacteristic(const QString& deviceId, const QString& characteristic);
    QCoro::Task<void> discoverTree(QString id, model::CancellationToken cancel);
    void requireAdapter() const;

    WaitPtr registerWait(std::map<QString, WaitPtr>& table, const QString& key);
    static QCoro::Task<QByteArray> await(WaitPtr wait, model::CancellationToken cancel);
    void complete(std::map<QString, WaitPtr>& table, const QString& key, std::exception_ptr error,
                  QByteArray value = {});
    void failDevice(const QString& id, std::exception_ptr error);
    void failAll(std::exception_ptr error);

    // BLEBackendEvents
    void powerChanged(bool poweredOn) override;
    void advertised(const QString& deviceId, const std::optional<QString>& name, int rssi,
                    const QStringList& serviceUuids) override;
    void connected(const QString& deviceId) override;
    void connectFailed(const QString& deviceId, const std::optional<QString>& error) override;
    void disconnected(const QString& deviceId, const std::optional<QString>& error) override;
    void servicesDiscovered(const QString& deviceId, const std::optional<QString>& error) override;
    void characteristicsDiscovered(const QString& deviceId, const QString& service) override;
    void valueRead(const QString& deviceId, const QString& characteristic, const QByteArray& value,
                   const std::optional<QString>& error) override;
    void valueNotified(const QString& deviceId, const QString& characteristic,
                       const QByteArray& value) override;
    void valueWritten(const QString& deviceId, const QString& characteristic,
                      const std::optional<QString>& error) override;
    void notifyStateUpdated(const QString& deviceId, const QString& characteristic,
                            const std::optional<QString>& error) override;

    std::unique_ptr<BLEBackend> m_backend;
    model::Clock& m_clock;
    std::set<QString> m_discovered;
    std::map<QString, BLEDevice> m_advertised;
    std::map<QString, std::deque<BLENotification>> m_buffer;
    std::vector<WaitPtr> m_powerWaiters;
    std::map<QString, WaitPtr> m_connectWaiters;
    std::map<QString, WaitPtr> m_discoverWaiters;
    std::map<QString, WaitPtr> m_readWaiters;
    std::map<QString, WaitPtr> m_writeWaiters;
    std::map<QString, WaitPtr> m_notifyWaiters;
    std::map<QString, qint64> m_pendingServiceDiscovery;
};

// The error of the stack, as a person reads it.
class BLEError : public std::exception {
  public:
    explicit BLEError(QString description)
        : m_description(std::move(description))
        , m_what(m_description.toUtf8()) {}
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

  private:
    QString m_description;
    QByteArray m_what;
};

// The canonical id of a device id text: upper case, 36 characters in 8-4-4-4-12 groups; nothing
// when it is not a UUID.
std::optional<QString> canonicalDeviceId(const QString& text);

} // namespace tarvik::device
