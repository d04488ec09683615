#pragma once

#include "device/consent/ConsentQuestion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvik::model {
class Settings;
}

namespace tarvik::device {

// Whether the agents may use Bluetooth on this computer. The first Bluetooth tool call asks the
// person in the window (the consent sheet follows `asking`); an allowance is kept in the app's
// settings, a refusal for the rest of the run (the next start asks again). Calls made while the
// question is open all wait for its answer. GUI thread.
class BLEAccess : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device services")
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

  public:
    // The app settings key of the allowance.
    static constexpr QLatin1String settingsKey{"BLECentral.allowed"};

    explicit BLEAccess(model::Settings* settings, QObject* parent = nullptr);
    ~BLEAccess() override;

    bool asking() const { return m_question.asking(); }
    // True when Bluetooth may be used; asks first when nobody has answered yet.
    QCoro::Task<bool> request();
    // The person's answer to the open question.
    Q_INVOKABLE void answer(bool allowed);

  Q_SIGNALS:
    void askingChanged();

  private:
    ConsentQuestion m_question;
};

} // namespace tarvik::device
