#pragma once

#include "ProviderHeaderModel.h"

#include "model/core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <cstdint>
#include <optional>

namespace tarvik::providers {

// The device-code sheet: the server starts a device authorisation and hands back a code to enter on
// the provider's page; the sheet shows it and asks the server every interval whether the user is
// done. In paste mode the user pastes the provider's code instead and the sheet submits it.
class DeviceAuthModel : public ProviderHeaderModel {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum class Phase { loading, showCode, success, failed };
    Q_ENUM(Phase)

  private:
    Q_PROPERTY(Phase phase READ phase NOTIFY stateChanged)
    // The phase by name, for the sheet's drawing.
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY stateChanged)
    Q_PROPERTY(QString userCode READ userCode NOTIFY stateChanged)
    Q_PROPERTY(bool pasteMode READ pasteMode NOTIFY stateChanged)
    Q_PROPERTY(QString pastedCode READ pastedCode WRITE setPastedCode NOTIFY pastedCodeChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY stateChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

  public:
    struct Inputs {
        SheetProvider provider;
        QString orgId;
    };

    using ProviderHeaderModel::ProviderHeaderModel;
    // A poll loop still waiting ends here, not at its next interval.
    ~DeviceAuthModel() override;
    DeviceAuthModel(const DeviceAuthModel&) = delete;
    DeviceAuthModel& operator=(const DeviceAuthModel&) = delete;

    // A fresh showing: the start request goes out at once.
    void begin(Inputs inputs);
    Q_INVOKABLE void openFor(const QVariant& provider, const QString& orgId);

    Phase phase() const { return m_phase; }
    QString phaseName() const;
    QString userCode() const { return m_userCode; }
    bool pasteMode() const { return m_pasteMode; }
    QString pastedCode() const { return m_pastedCode; }
    void setPastedCode(const QString& code);
    bool isSubmitting() const { return m_isSubmitting; }
    bool canSubmit() const { return !m_isSubmitting && !m_pastedCode.trimmed().isEmpty(); }
    QString error() const { return m_error.value_or(QString()); }
    // The wait before each poll.
    std::chrono::seconds pollInterval() const { return m_pollInterval; }
    bool isPolling() const { return m_polling; }
    // Poll answers (and failed polls) taken so far in this showing.
    int pollsTaken() const { return m_pollsTaken; }

    // The server's interval as waited: at least a second, 5 s for a negative one, at most an hour.
    static std::chrono::seconds intervalFrom(qint64 seconds);

    Q_INVOKABLE void submitPastedCode();
    Q_INVOKABLE void openVerificationPage();
    Q_INVOKABLE void copyCode();
    Q_INVOKABLE void tryAgain();
    // "Done": reports success and closes.
    Q_INVOKABLE void finish();
    // "Cancel", or the sheet going away: polling stops, nothing is reported.
    Q_INVOKABLE void cancel();

  Q_SIGNALS:
    void stateChanged();
    void pastedCodeChanged();
    void finished(bool succeeded);

  protected:
    const SheetProvider& provider() const override { return m_inputs.provider; }

  private:
    QCoro::Task<void> startAuthorization(std::uint64_t showing);
    QCoro::Task<void> pollUntilDone(std::uint64_t loop, model::CancellationToken stop);
    QCoro::Task<void> submit(std::uint64_t showing, QString code);
    void startPolling();
    void stopPolling();
    void fail(const QString& text);

    Inputs m_inputs;
    Phase m_phase = Phase::loading;
    QString m_userCode;
    QString m_verificationUrl;
    QString m_deviceAuthId;
    std::chrono::seconds m_pollInterval{5};
    bool m_pasteMode = false;
    QString m_pastedCode;
    bool m_isSubmitting = false;
    std::optional<QString> m_error;
    bool m_open = false;
    bool m_polling = false;
    std::uint64_t m_showing = 0;         // a new start or a close drops what an older one brings
    std::uint64_t m_loop = 0;            // the poll loop that runs
    model::CancellationToken m_pollStop; // cuts the running loop's wait short
    int m_pollsTaken = 0;
};

} // namespace tarvik::providers
