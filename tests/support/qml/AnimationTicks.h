#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace tarvik::testing {

// Counts the ticks of Qt Quick's animation driver while it lives: each one is a frame some window
// is asked for. `since` tells how long it has been since the last one, so a test can wait for the
// ticks to come to rest; `onTick`, where given, is called at each.
class AnimationTicks : public QObject {
  public:
    explicit AnimationTicks(std::function<void()> onTick = {})
        : m_onTick(std::move(onTick)) {
        since.start();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~AnimationTicks() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer &&
            QByteArray(watched->metaObject()->className()).contains("AnimationDriver")) {
            ++ticks;
            since.restart();
            if (m_onTick)
                m_onTick();
        }
        return false;
    }
    int ticks = 0;
    QElapsedTimer since;

  private:
    std::function<void()> m_onTick;
};

} // namespace tarvik::testing
