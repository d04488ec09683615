#pragma once

#include "kit/toast/Toast.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::kit {

// The optional toast a screen keeps in its state; ToastHost draws it. A toast that arrives while
// none is shown is cleared 3 seconds later, whatever toast is shown by then; replacing a shown
// toast schedules nothing new; a tap clears at once and leaves an earlier scheduled clear in place.
class ToastState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY toastChanged)
    Q_PROPERTY(QString message READ message NOTIFY toastChanged)
    Q_PROPERTY(Style style READ style NOTIFY toastChanged)
    Q_PROPERTY(QString symbol READ symbol NOTIFY toastChanged)
    Q_PROPERTY(QString toastId READ toastId NOTIFY toastChanged)

  public:
    enum class Style {
        Error = int(ToastStyle::Error),
        Success = int(ToastStyle::Success),
        Info = int(ToastStyle::Info)
    };
    Q_ENUM(Style)
    static constexpr int kShowMs = 3000;

    explicit ToastState(QObject* parent = nullptr);
    ToastState(model::Clock& clock, QObject* parent = nullptr);

    const std::optional<Toast>& toast() const { return m_toast; }
    // Assigns the state; none clears it.
    void setToast(std::optional<Toast> toast);

    bool shown() const { return m_toast.has_value(); }
    QString message() const { return m_toast ? m_toast->message : QString(); }
    Style style() const { return m_toast ? Style(int(m_toast->style)) : Style::Info; }
    QString symbol() const { return m_toast ? Toast::symbolName(m_toast->style) : QString(); }
    QString toastId() const { return m_toast ? m_toast->id.toString(QUuid::WithoutBraces) : QString(); }

    // A new toast (a fresh id) with the message and style.
    Q_INVOKABLE void show(const QString& message, tarvik::kit::ToastState::Style style);
    Q_INVOKABLE void clear() { setToast(std::nullopt); }
    // The card was tapped.
    Q_INVOKABLE void tap() { clear(); }

  Q_SIGNALS:
    void toastChanged();

  private:
    void scheduleClear();
    model::Clock* m_clock;
    std::optional<Toast> m_toast;
};

} // namespace tarvik::kit
