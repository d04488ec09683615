/*
 * Builds the named colours from hex text and serves them to QML in the variant that fits the
 * current appearance. Each accessor in the palette namespace keeps its value once computed, while
 * PaletteColors stores no colour and asks the theme at every read. Passing on the theme's signals
 * is therefore enough to bring bindings up to date.
 */
#include "Palette.h"

#include "kit/KitServices.h"
#include "kit/theme/Theme.h"

#include <QJSEngine>

namespace tarvik::kit {

namespace palette {

// Both colours must be string literals: the empty u"" in front joins with them and makes the whole
// literal UTF-16.
#define TK_PAIR(name, light, dark)                                                                           \
    const LightDark& name() {                                                                                \
        static const LightDark value = dynamicColorPair(u"" light, u"" dark);                                \
        return value;                                                                                        \
    }
#define TK_FIXED(name, hex)                                                                                  \
    const LightDark& name() {                                                                                \
        static const LightDark value = LightDark::fixed(hexColor(u"" hex));                                  \
        return value;                                                                                        \
    }

TK_PAIR(background, "EAE5DA", "17150F")
TK_PAIR(secondaryBackground, "F2EEE5", "1E1C16")
TK_PAIR(surface, "FAF8F2", "25231C")
TK_PAIR(textPrimary, "1B1B1D", "ECE8DF")
TK_PAIR(textSecondary, "5F5F62", "97948C")
TK_PAIR(textTertiary, "8E8E90", "6C6961")
TK_PAIR(border, "DBD5C8", "302D27")
TK_FIXED(accentBlue, "315FC5")
TK_PAIR(accentBlueAdaptive, "315FC5", "7B9CF0")
TK_FIXED(success, "3FB950")
TK_FIXED(error, "F85149")
TK_FIXED(warning, "FF9500")
TK_FIXED(neutral, "8B949E")
TK_PAIR(failure, "A84638", "C4776E")
TK_FIXED(red, "EA4335")
TK_FIXED(blue, "4285F4")

#undef TK_PAIR
#undef TK_FIXED

const std::array<QColor, 7>& avatarColors() {
    static const std::array<QColor, 7> colors{hexColor(u"F0A500"), hexColor(u"4285F4"), hexColor(u"EA4335"),
                                              hexColor(u"34A853"), hexColor(u"9B59B6"), hexColor(u"E91E63"),
                                              hexColor(u"00BCD4")};
    return colors;
}

} // namespace palette

PaletteColors::PaletteColors(Theme& theme, QObject* parent)
    : QObject(parent)
    , m_theme(theme) {
    // A dark switch flips every pair; a new active theme alters only accent and accentBright. Both
    // lead to the same signal.
    connect(&theme, &Theme::darkChanged, this, &PaletteColors::changed);
    connect(&theme, &Theme::activeThemeChanged, this, &PaletteColors::changed);
}

PaletteColors* PaletteColors::create(QQmlEngine*, QJSEngine*) {
    auto* p = &KitServices::installed().palette();
    // Without this the QML engine would take ownership of the object and delete it at its own end,
    // though the kit still uses it.
    QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
    return p;
}

QColor PaletteColors::pick(const LightDark& c) const {
    return c.resolve(m_theme.dark());
}

QColor PaletteColors::accent() const {
    // One hex gives both variants here, so the light one is the accent darkened where it is too
    // bright.
    return pick(dynamicColor(m_theme.activeTheme().accent));
}

QColor PaletteColors::accentBright() const {
    return pick(dynamicColor(m_theme.activeTheme().bright));
}

QList<QColor> PaletteColors::avatarColors() const {
    const auto& a = palette::avatarColors();
    return {a.begin(), a.end()};
}

} // namespace tarvik::kit
