#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvik::kit {

// A one-shot wait for the window's QML that runs on a plain timer instead of the animations' clock.
// Qt Quick's Timer is a pause on that clock: while pauses alone are under way the clock waits on a
// timer, and the last of them ending (a wait dropped with its item, or run out) starts the clock
// for a moment to stop it, which asks every window for a frame that shows nothing new.
//
//   QuietTimer { interval: 700; running: card.visible; onTriggered: card.sweeping = true }
//
// `running` starts the wait (again from the start each time it turns true) and ends it early;
// once the wait is over `triggered` comes and `running` turns false.
class QuietTimer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)

  public:
    explicit QuietTimer(QObject* parent = nullptr);

    int interval() const { return m_interval; }
    // In ms; a wait under way starts again with the new interval.
    void setInterval(int interval);
    bool isRunning() const { return m_timer.isActive(); }
    void setRunning(bool running);

  Q_SIGNALS:
    void intervalChanged();
    void runningChanged();
    void triggered();

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    int m_interval = 1000;
    QBasicTimer m_timer;
};

} // namespace tarvik::kit
