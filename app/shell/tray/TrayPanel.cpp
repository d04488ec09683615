/*
 * Puts an icon in the system tray and shows a single window beside it. A click reaches toggle(),
 * which ends in show() or hide(); show() builds the view and the window through makePanel() when
 * there is none and lets place() position it. The event filter on that window turns a move by the
 * user into the torn-off state and a loss of focus into hide(). That state is shared with the view
 * model through MenuBarPanelState, and hide() resets it.
 */
#include "shell/tray/TrayPanel.h"

#include "model/core/Log.h"
#include "shell/tray/MenuBarPanelState.h"
#include "shell/tray/MenuBarViewModel.h"
#include "shell/tray/PanelPlacement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

const QUrl TrayPanel::panelQml(u"qrc:/qt/qml/Tarvik/Shell/MenuBarPanel.qml"_s);

TrayPanel::TrayPanel(QQmlEngine& engine, MenuBarPanelState& state, ViewFactory makeView, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_state(state)
    , m_makeView(std::move(makeView)) {}

TrayPanel::~TrayPanel() {
    // The window and its bindings go before the view they read; the window's own teardown (its
    // hiding) reaches no filter of a panel that is going away.
    if (QQuickWindow* window = m_window.data()) {
        window->removeEventFilter(this);
        delete window;
    }
}

void TrayPanel::install() {
    if (m_installed) {
        return;
    }
    // Set before the tray check, so a desktop without a tray is asked and logged only once.
    m_installed = true;
    if (!(m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable())) {
        model::logInfo(u"[Tray] No system tray on this desktop: running without the tray icon"_s,
                       u"TrayPanel"_s);
        Q_EMIT installedChanged();
        return;
    }
    m_icon = std::make_unique<QSystemTrayIcon>(QIcon(u":/qt/qml/Tarvik/Shell/tarvik.svg"_s));
    m_icon->setToolTip(u"Tarvik"_s);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other reasons, such as a middle click or a request for a context menu, leave the
                // panel as it is.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    toggle();
                }
            });
    m_icon->show();
    Q_EMIT installedChanged();
}

bool TrayPanel::isShown() const {
    return m_window && m_window->isVisible();
}

void TrayPanel::toggle() {
    if (isShown()) {
        hide();
    } else {
        show();
    }
}

// Returns whether there is a window to show. A failure is logged and leaves m_window null, so the
// next show() tries again with a new view.
bool TrayPanel::makePanel() {
    if (m_window) {
        return true;
    }
    m_view = m_makeView(*this);
    QQmlComponent component(&m_engine, panelQml);
    if (!component.isReady()) {
        model::logError(u"[Tray] The panel could not be made: "_s + component.errorString(), std::nullopt,
                        u"TrayPanel"_s);
        m_view.reset();
        return false;
    }
    // The view goes in as an initial property, so the window's bindings find it set when they are
    // first evaluated.
    QObject* made = component.createWithInitialProperties({{u"view"_s, QVariant::fromValue(m_view.get())}});
    m_window = qobject_cast<QQuickWindow*>(made);
    if (!m_window) {
        delete made;
        model::logError(u"[Tray] The panel could not be made: "_s + component.errorString(), std::nullopt,
                        u"TrayPanel"_s);
        return false;
    }
    m_window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_window->installEventFilter(this);
    return true;
}

void TrayPanel::place() {
    std::optional<QRect> icon;
    // A desktop may report no geometry for its tray icons. The cursor then decides the screen, and
    // PanelPlacement falls back to the corner of that screen.
    if (m_icon && m_icon->geometry().isValid() && !m_icon->geometry().isEmpty()) {
        icon = m_icon->geometry();
    }
    QScreen* screen =
        icon ? QGuiApplication::screenAt(icon->center()) : QGuiApplication::screenAt(QCursor::pos());
    // screenAt() gives null for a point that lies on no screen.
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Recorded before the window is moved, because eventFilter() compares Move events with it to
    // tell this placement from a drag by the user.
    m_placedAt = PanelPlacement::origin(icon, available);
    m_window->setGeometry(QRect(m_placedAt, PanelPlacement::panelSize));
}

void TrayPanel::show() {
    if (!makePanel()) {
        return;
    }
    // hide() clears the torn-off state, so this spares a panel that is still open where the user
    // dragged it.
    if (!m_state.isTornOff()) {
        place();
    }
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void TrayPanel::hide() {
    if (m_window) {
        m_window->hide();
    }
    // Lets the next show() place the panel at the icon again; the pin is left as it was.
    m_state.setTornOff(false);
}

bool TrayPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Move:
            // The window system reports the panel's own placement later, as a move to where it was
            // put; a move anywhere else is the user's, and tears the panel off.
            if (m_window->isVisible() && m_window->position() != m_placedAt) {
                m_state.setTornOff(true);
            }
            break;
        case QEvent::FocusOut:
            if (m_window->isVisible() && !m_state.isPinned() && !m_state.isTornOff()) {
                hide();
            }
            break;
        default:
            break;
        }
    }
    // The events are only observed: the base class returns false, so the window still handles them
    // itself.
    return QObject::eventFilter(watched, event);
}

} // namespace tarvik::shell
