/*
 * Parses hex text into colours and derives variants for light and dark appearances. Everything
 * starts at `colorFromHex`; the tint functions then measure contrast through `relativeLuminance`
 * and let `bisect` find the smallest change that reaches the target against a fixed background.
 */
#include "HexColor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarvik::kit {

namespace {

// Accepts any Unicode letter or number, so trimming removes a leading "#" but keeps letters that
// are not hex digits, and these count towards the length.
bool isAlphanumeric(QChar c) {
    return c.isLetterOrNumber();
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads an unsigned hexadecimal number as a scanner does: optional "0x", then digits up to the first
// character that is not one; nothing readable leaves 0. Overflow wraps like the 64-bit value.
std::uint64_t scanHex(QStringView text) {
    qsizetype i = 0;
    if (text.size() >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0)
        i = 2;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0)
            break;
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    return value;
}

QColor fromComponents(double r, double g, double b, double a) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// The sRGB transfer curve, from an encoded component to linear light; luminance has to be summed
// from linear values.
double linearised(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The WCAG contrast ratio, the same whichever colour comes first: from 1 for equal luminances to
// 21 for black and white.
double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

constexpr double kTargetContrast = 3.0;

// The smallest amount t in [0, 1] (to within 0.0005) for which candidate(t) reaches the target
// contrast against `background`; 0 when the colour already reaches it.
template <class Candidate> double bisect(double background, Candidate candidate) {
    auto reaches = [&](double t) {
        const auto [r, g, b] = candidate(t);
        return contrast(relativeLuminance(r, g, b), background) >= kTargetContrast;
    };
    double lo = 0;
    // From here `lo` misses the target and `hi` is taken to reach it, so the candidate at 1 must
    // do so, and `reaches` may turn true just once as t grows. A colour that passes at 0 leaves no
    // interval and returns 0; otherwise 11 halvings bring it to 1/2048, below 0.0005.
    double hi = reaches(0) ? 0 : 1;
    for (int i = 0; i < 20; ++i) {
        if (hi - lo <= 0.0005)
            break;
        const double mid = (lo + hi) / 2;
        if (reaches(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

struct Luminances {
    double light;
    double dark;
};

const Luminances& backgroundLuminances() {
    static const Luminances values = [] {
        const auto l = colorFromHex(u"EAE5DA");
        const auto d = colorFromHex(u"17150F");
        return Luminances{relativeLuminance(l.red, l.green, l.blue),
                          relativeLuminance(d.red, d.green, d.blue)};
    }();
    return values;
}

} // namespace

ColorComponents colorFromHex(QStringView hex) {
    qsizetype begin = 0;
    qsizetype end = hex.size();
    while (begin < end && !isAlphanumeric(hex[begin]))
        ++begin;
    while (end > begin && !isAlphanumeric(hex[end - 1]))
        --end;
    const QStringView trimmed = hex.mid(begin, end - begin);
    const std::uint64_t v = scanHex(trimmed);
    // These values stand for any length other than 3, 6 or 8: a nearly transparent, nearly black
    // colour, with no error reported.
    std::uint64_t r = 1, g = 1, b = 0, a = 1;
    switch (trimmed.size()) {
    case 3:
        // Multiplying by 17 doubles a digit: "F80" gives 15 * 17 = 255, 8 * 17 = 136 and 0, the
        // same as "FF8800".
        r = (v >> 8) * 17, g = ((v >> 4) & 0xF) * 17, b = (v & 0xF) * 17, a = 255;
        break;
    case 6:
        r = v >> 16, g = (v >> 8) & 0xFF, b = v & 0xFF, a = 255;
        break;
    case 8:
        // Alpha comes first: "80FF0000" is red at alpha 128.
        a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        break;
    default:
        break;
    }
    auto unit = [](std::uint64_t c) { return double(std::min<std::uint64_t>(c, 255)) / 255.0; };
    return {unit(r), unit(g), unit(b), unit(a)};
}

QColor hexColor(QStringView hex) {
    const auto c = colorFromHex(hex);
    return fromComponents(c.red, c.green, c.blue, c.alpha);
}

// Scales the alpha the colour already has: 0.5 on a half-transparent colour gives 0.25.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(c.alphaF() * alpha));
    return c;
}

LightDark dynamicColor(QStringView hex) {
    const auto c = colorFromHex(hex);
    // Weighs the encoded components without linearising them, so this is not `relativeLuminance`.
    // White has brightness 1 and is scaled to a grey of 0.35 for the light variant, which is made
    // opaque; the dark variant keeps the colour and alpha as given.
    const double brightness = 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
    double scale = 1;
    if (brightness > 0.35 && brightness > 0)
        scale = 0.35 / brightness;
    return {fromComponents(c.red * scale, c.green * scale, c.blue * scale, 1),
            fromComponents(c.red, c.green, c.blue, c.alpha)};
}

LightDark dynamicColorPair(QStringView lightHex, QStringView darkHex) {
    return {hexColor(lightHex), hexColor(darkHex)};
}

double relativeLuminance(double red, double green, double blue) {
    return 0.2126 * linearised(red) + 0.7152 * linearised(green) + 0.0722 * linearised(blue);
}

// The fallback covers missing or empty text; text of an unexpected length still goes through
// `colorFromHex`. Both variants come out opaque, whatever alpha the text carries.
LightDark contrastingTint(const std::optional<QString>& hex, const LightDark& fallback) {
    if (!hex || hex->isEmpty())
        return fallback;
    const auto c = colorFromHex(*hex);
    const auto& bg = backgroundLuminances();
    struct RGB {
        double r, g, b;
    };
    const double darken = bisect(bg.light, [&](double t) {
        return RGB{c.red * (1 - t), c.green * (1 - t), c.blue * (1 - t)};
    });
    auto lighten = [&](double t) {
        return RGB{c.red + (1 - c.red) * t, c.green + (1 - c.green) * t, c.blue + (1 - c.blue) * t};
    };
    const double lift = bisect(bg.dark, lighten);
    const RGB lit = lighten(lift);
    return {fromComponents(c.red * (1 - darken), c.green * (1 - darken), c.blue * (1 - darken), 1),
            fromComponents(lit.r, lit.g, lit.b, 1)};
}

LightDark brandTint(QStringView hex) {
    const QColor given = hexColor(hex);
    const QColor lifted = contrastingTint(hex.toString(), LightDark::fixed(given)).dark;
    // `lifted` is opaque, so it is compared with an opaque copy of `given`. When no lift was
    // needed, `given` itself is returned and keeps its alpha.
    return {given, lifted == QColor::fromRgbF(given.redF(), given.greenF(), given.blueF()) ? given : lifted};
}

} // namespace tarvik::kit
