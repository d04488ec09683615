/*
 * Holds the current appearance and turns hex texts into colours for it, following the platform
 * until a host decides.
 */
#include "ListPalette.h"

#include "panewright/data/ListColor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace panewright {

ListPalette::ListPalette(QObject* parent)
    : QObject(parent) {
    followPlatform();
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

void ListPalette::setDark(bool dark) {
    // Set before the comparison, so even a host value equal to the current one ends the following.
    m_hostSet = true;
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
}

QColor ListPalette::colorFromHex(const QString& text) {
    // The qualified name reaches the data module's function; unqualified, this would call itself.
    const ListRgba c = panewright::colorFromHex(text);
    return QColor(c.red, c.green, c.blue, c.alpha);
}

QColor ListPalette::dynamicColor(const QString& light, const QString& dark) const {
    return colorFromHex(m_dark ? dark : light);
}

bool ListPalette::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange && !m_hostSet)
        followPlatform();
    return QObject::eventFilter(watched, event);
}

void ListPalette::followPlatform() {
    if (!qGuiApp)
        return;
    // Lightness runs from 0 to 255, so a window colour of 127 is dark and 128 is light.
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
}

} // namespace panewright
