/*
 * Turns the hex sources into a light and dark pair and publishes the variant for the current
 * theme. Setters that change a value run `rebuild`, which makes the pair and ends in `resolve`; a
 * theme change runs `resolve` alone, as the pair does not depend on it.
 */
#include "AppearanceColor.h"

#include "kit/KitServices.h"
#include "kit/theme/Theme.h"

namespace tarvik::kit {

AppearanceColor::AppearanceColor(QObject* parent)
    : QObject(parent) {
    attach(KitServices::isInstalled() ? &KitServices::installed().theme() : nullptr);
}

AppearanceColor::AppearanceColor(Theme& theme, QObject* parent)
    : QObject(parent) {
    attach(&theme);
}

void AppearanceColor::attach(Theme* theme) {
    m_theme = theme;
    if (theme)
        connect(theme, &Theme::darkChanged, this, &AppearanceColor::resolve);
    rebuild();
}

void AppearanceColor::setKind(Kind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    // Sent before the rebuild, so a directly connected slot still reads the previous `color`.
    Q_EMIT sourceChanged();
    rebuild();
}

void AppearanceColor::setHex(const QString& hex) {
    if (hex == m_hex)
        return;
    m_hex = hex;
    Q_EMIT sourceChanged();
    rebuild();
}

void AppearanceColor::setDarkHex(const QString& hex) {
    if (hex == m_darkHex)
        return;
    m_darkHex = hex;
    Q_EMIT sourceChanged();
    rebuild();
}

void AppearanceColor::setFallback(const QColor& c) {
    if (c == m_fallback)
        return;
    m_fallback = c;
    Q_EMIT sourceChanged();
    rebuild();
}

void AppearanceColor::rebuild() {
    switch (m_kind) {
    case Kind::Fixed:
        m_pair = LightDark::fixed(hexColor(m_hex));
        break;
    case Kind::Dynamic:
        m_pair = dynamicColor(m_hex);
        break;
    case Kind::Pair:
        m_pair = dynamicColorPair(m_hex, m_darkHex);
        break;
    case Kind::Contrasting:
        m_pair = contrastingTint(m_hex, LightDark::fixed(m_fallback));
        break;
    }
    resolve();
}

void AppearanceColor::resolve() {
    // With no theme, or once it is destroyed and the QPointer is null, this passes false, as for a
    // theme that is not dark.
    const QColor c = m_pair.resolve(m_theme && m_theme->dark());
    if (c == m_color)
        return;
    m_color = c;
    Q_EMIT colorChanged();
}

} // namespace tarvik::kit
