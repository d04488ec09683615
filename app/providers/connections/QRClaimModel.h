#pragma once

#include "ProviderHeaderModel.h"

#include "model/assets/Asset.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tarvik::providers {

// The e-ink display claim: there is no camera here, so the user types the device's ID; the server
// claims the device for the scene and answers with its new cell, which "Done" hands back.
class QRClaimModel : public ProviderHeaderModel {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum class Phase { scanning, claiming, success, failed };
    Q_ENUM(Phase)

  private:
    Q_PROPERTY(Phase phase READ phase NOTIFY stateChanged)
    // The phase by name, for the sheet's drawing.
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY stateChanged)
    Q_PROPERTY(
        QString manualDeviceId READ manualDeviceId WRITE setManualDeviceId NOTIFY manualDeviceIdChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    Q_PROPERTY(QString claimedName READ claimedName NOTIFY stateChanged)

  public:
    struct Inputs {
        QString sceneId;
        SheetProvider provider;
    };

    using ProviderHeaderModel::ProviderHeaderModel;

    void begin(Inputs inputs);
    Q_INVOKABLE void openFor(const QVariant& provider, const QString& sceneId);

    Phase phase() const { return m_phase; }
    QString phaseName() const;
    QString manualDeviceId() const { return m_manualDeviceId; }
    void setManualDeviceId(const QString& id);
    QString error() const { return m_error.value_or(QString()); }
    QString claimedName() const { return m_claimed ? m_claimed->name : QString(); }
    const std::optional<model::Asset>& claimedAsset() const { return m_claimed; }
    // A claim's request is on its way (also after the sheet closed).
    bool isClaimRunning() const { return m_claimRunning; }

    // "Add Device": claims the ID as typed.
    Q_INVOKABLE void addDevice();
    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void done();
    Q_INVOKABLE void cancel();

  Q_SIGNALS:
    void stateChanged();
    void manualDeviceIdChanged();
    // "Done" after a claim: the device's new cell.
    void claimed(const model::Asset& asset);
    // The same cell's id, for QML presenters.
    void claimedCell(const QString& assetId);
    void finished(bool succeeded);

  protected:
    const SheetProvider& provider() const override { return m_inputs.provider; }

  private:
    QCoro::Task<void> claim(std::uint64_t showing, QString deviceId);

    Inputs m_inputs;
    Phase m_phase = Phase::scanning;
    QString m_manualDeviceId;
    std::optional<QString> m_error;
    std::optional<model::Asset> m_claimed;
    bool m_open = false;
    bool m_claimRunning = false;
    std::uint64_t m_showing = 0;
};

} // namespace tarvik::providers
