#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::device {

// The person's approval before an agent presses a control that pays, orders or books in a browser
// cell. Each press is asked about on its own, one question at a time (the sheet follows `asking`,
// `words` and `host`); nothing is remembered. Whoever still waits when this goes is declined.
// GUI thread.
class BrowserPayApproval : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device services")
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    Q_PROPERTY(QString words READ words NOTIFY changed)
    Q_PROPERTY(QString host READ host NOTIFY changed)

  public:
    explicit BrowserPayApproval(QObject* parent = nullptr);
    ~BrowserPayApproval() override;

    bool asking() const { return !m_queue.empty(); }
    // The control's words and the page's host of the open question.
    QString words() const;
    QString host() const;

    // True when the person approved pressing the control that says `words` on `host`.
    QCoro::Task<bool> request(QString words, QString host);
    // The person's answer to the open question.
    Q_INVOKABLE void answer(bool approved);

  Q_SIGNALS:
    void changed();

  private:
    struct Question {
        QString words;
        QString host;
        std::optional<bool> answer;
        std::coroutine_handle<> waiter;
    };
    std::deque<std::shared_ptr<Question>> m_queue;
};

} // namespace tarvik::device
