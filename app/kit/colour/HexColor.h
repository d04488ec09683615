#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringView>

#include <optional>

namespace tarvik::kit {

// Red, green, blue and alpha in 0...1, as read from hex text.
struct ColorComponents {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    friend bool operator==(const ColorComponents&, const ColorComponents&) = default;
};

// A colour that follows the appearance: the light variant in a light appearance, the dark one in a
// dark appearance. Both variants are computed when the colour is made; resolving only picks one.
struct LightDark {
    QColor light;
    QColor dark;

    QColor resolve(bool darkAppearance) const { return darkAppearance ? dark : light; }
    static LightDark fixed(const QColor& c) { return {c, c}; }
    friend bool operator==(const LightDark&, const LightDark&) = default;
};

// Hex text to components. Characters that are not letters or digits are trimmed from both ends
// (so "#" goes); the rest is read as a hexadecimal number (an "0x" prefix allowed, reading stops at
// the first non-hex character) and its length picks the form: 3 digits RGB, 6 RRGGBB, 8 AARRGGBB.
// Any other length gives the near-transparent (1, 1, 0, 1)/255. Never fails.
ColorComponents colorFromHex(QStringView hex);
// The fixed sRGB colour of colorFromHex, alpha as opacity.
QColor hexColor(QStringView hex);
// One hex to a light/dark pair that stays readable on the light background: the light variant is
// scaled down to a brightness of at most 0.35 (and made opaque), the dark variant is the colour.
LightDark dynamicColor(QStringView hex);
// Two hexes, light first.
LightDark dynamicColorPair(QStringView lightHex, QStringView darkHex);
// The colour with its opacity multiplied by `alpha`.
QColor withAlpha(QColor c, double alpha);
// Relative luminance of sRGB components (linearised).
double relativeLuminance(double red, double green, double blue);
// A tint with a contrast ratio of at least 3 against both application backgrounds: darkened toward
// black for the light one, lightened toward white for the dark one. Absent or empty hex: the
// fallback unchanged.
LightDark contrastingTint(const std::optional<QString>& hex, const LightDark& fallback);
// A brand colour drawn as a foreground (a provider's symbol, its "+"): in the light appearance the
// colour as given; in the dark one lifted toward white until it reaches the same contrast of 3
// against the dark background (a colour that already does stays as given).
LightDark brandTint(QStringView hex);

} // namespace tarvik::kit

Q_DECLARE_METATYPE(tarvik::kit::LightDark)
