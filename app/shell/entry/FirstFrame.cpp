#include "shell/entry/FirstFrame.h"

namespace tarvik::shell {

FirstFrame::FirstFrame(QObject* parent)
    : QObject(parent) {
    m_patience.setSingleShot(true);
    m_patience.setInterval(3000);
    connect(&m_patience, &QTimer::timeout, this, &FirstFrame::markShown);
    m_patience.start();
}

void FirstFrame::setWindow(QQuickWindow* window) {
    if (m_window == window)
        return;
    disconnect(m_swapped);
    m_window = window;
    if (m_window && !m_shown) {
        // Swaps are signalled on the render thread; the change is made on this object's thread.
        m_swapped = connect(m_window, &QQuickWindow::frameSwapped, this, &FirstFrame::markShown,
                            Qt::QueuedConnection);
        m_patience.start(); // counted from when the window is given
    }
    Q_EMIT windowChanged();
}

void FirstFrame::setPatience(int ms) {
    if (m_patience.interval() == ms)
        return;
    m_patience.setInterval(ms);
    if (m_patience.isActive())
        m_patience.start();
    Q_EMIT patienceChanged();
}

void FirstFrame::markShown() {
    if (m_shown)
        return;
    m_shown = true;
    disconnect(m_swapped);
    m_patience.stop();
    Q_EMIT shownChanged();
}

} // namespace tarvik::shell
