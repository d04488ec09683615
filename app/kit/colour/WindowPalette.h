#pragma once

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace tarvik::kit {

class PaletteColors;

// The Basic style's controls (menus, dialogs, text fields, combo boxes) in the window's appearance:
// that style's own palette is a light one whatever the theme. windowPalette() is the palette for
// the given colours; a WindowPalette keeps a window's palette at it while the appearance or the
// accent changes.
//
// The in-window file and folder dialogs (drawn by Qt Quick Dialogs where no desktop dialog is
// offered) take their colours from that palette too, save their path bar, whose background is a
// plain white rectangle: the WindowPalette colours the path bars of the dialogs that open in its
// window from the palette as well.
QPalette windowPalette(const PaletteColors& colors);

class WindowPalette : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TKWindowPalette)
    Q_PROPERTY(QQuickWindow* target READ target WRITE setTarget NOTIFY targetChanged)

  public:
    // Over the installed kit's colours.
    explicit WindowPalette(QObject* parent = nullptr);
    explicit WindowPalette(PaletteColors& colors, QObject* parent = nullptr);

    QQuickWindow* target() const { return m_target; }
    void setTarget(QQuickWindow* window);

  Q_SIGNALS:
    void targetChanged();

  private:
    void apply();
    // Follows the window's popup layer, where the dialogs open.
    void watchOverlay();
    // Colours the path bars found in the popup layer: each time a popup comes or goes there, as a
    // dialog closed while the appearance changed comes back with the colours it had.
    void mendDialogs();

    PaletteColors& m_colors;
    QPointer<QQuickWindow> m_target;
    QPointer<QQuickItem> m_overlay;
};

} // namespace tarvik::kit
