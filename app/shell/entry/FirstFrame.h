#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tarvik::shell {

// Says when a window's first frame is on screen, so that what the window does not need for it is
// made afterwards:
//
//   FirstFrame { id: firstFrame; window: appWindow }
//   Loader { active: firstFrame.shown; asynchronous: true; source: "Pages.qml" }
//
// `shown` turns true on the GUI thread once the window has swapped a frame, and stays true. A
// window that draws nothing (never shown, or on a platform that draws no frames), or none given,
// counts as shown after `patience` milliseconds, so what waits on it is made all the same.
class FirstFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(int patience READ patience WRITE setPatience NOTIFY patienceChanged)
  public:
    explicit FirstFrame(QObject* parent = nullptr);

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    bool shown() const { return m_shown; }
    int patience() const { return m_patience.interval(); }
    void setPatience(int ms);

  Q_SIGNALS:
    void windowChanged();
    void shownChanged();
    void patienceChanged();

  private:
    void markShown();

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_swapped;
    QTimer m_patience;
    bool m_shown = false;
};

} // namespace tarvik::shell
