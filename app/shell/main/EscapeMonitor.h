#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tarvik::shell {

// Lets the Escape key run an action application-wide while `active`, whichever control has the
// keyboard focus: each Escape press (with any modifier keys held) emits `activated` and goes no
// further. Unlike a Shortcut it needs no exact key sequence, and a focused text field cannot claim
// the key first. A popup open over the window (a menu, a sheet) is on top: its Escape is its own,
// and the monitor lets the key go to it. Main thread.
//
//   EscapeMonitor { active: dock.expanded; onActivated: dock.model.closeDockedJob() }
class EscapeMonitor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

  public:
    explicit EscapeMonitor(QObject* parent = nullptr);
    ~EscapeMonitor() override;

    bool active() const { return m_active; }
    void setActive(bool active);

  Q_SIGNALS:
    void activeChanged();
    void activated();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The window of the item the monitor is declared in, else the window with the focus.
    QQuickWindow* window() const;

    bool m_active = false;
    bool m_installed = false;
};

} // namespace tarvik::shell
