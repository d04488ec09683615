#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

#include <functional>
#include <memory>

class QQmlEngine;
class QSystemTrayIcon;

namespace tarvik::shell {

class MenuBarPanelState;
class MenuBarViewModel;

// The tray icon and its panel: one frameless tool window of 380 × 680 beside the icon, made on
// its first showing and kept (hiding only hides it, so the view keeps its state). The icon
// toggles it; it hides when it loses the focus unless pinned or moved away by the user, and on
// Esc always. Where the desktop has no tray, nothing is installed and one log line says so. Main
// thread.
class TrayPanel final : public QObject {
    Q_OBJECT
  public:
    using ViewFactory = std::function<std::unique_ptr<MenuBarViewModel>(TrayPanel&)>;

    TrayPanel(QQmlEngine& engine, MenuBarPanelState& state, ViewFactory makeView, QObject* parent = nullptr);
    ~TrayPanel() override;

    // Puts the icon into the tray once; a second call does nothing.
    void install();
    // Whether the desktop has a tray (the system's answer unless a test sets one).
    void setTrayAvailable(std::function<bool()> available) { m_trayAvailable = std::move(available); }
    bool isInstalled() const { return m_installed; }
    // Whether an icon is in the tray (the desktop has one and install() put it there).
    bool hasIcon() const { return m_icon != nullptr; }
    bool isShown() const;
    QQuickWindow* window() const { return m_window; }
    MenuBarViewModel* view() const { return m_view.get(); }

    void toggle();
    void show();
    void hide();

    static const QUrl panelQml;

  Q_SIGNALS:
    // install() has run (hasIcon() tells whether it put an icon in the tray).
    void installedChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool makePanel();
    void place();

    QQmlEngine& m_engine;
    MenuBarPanelState& m_state;
    ViewFactory m_makeView;
    bool m_installed = false;
    std::function<bool()> m_trayAvailable;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<MenuBarViewModel> m_view;
    QPointer<QQuickWindow> m_window;
    QPoint m_placedAt; // where the panel put itself last
};

} // namespace tarvik::shell
