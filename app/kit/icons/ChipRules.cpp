/*
 * Holds the decisions behind chips and provider logos: which address to load, which tint or status
 * colour to use, and whether the chip stands for a person. They are free functions without shared
 * state beyond constant word lists, and missing or unusable input gives an empty optional or a
 * neutral default. chipTint() builds on sixDigitBrightness(), and chipStatusDotHex() on
 * statusColorHex().
 */
#include "ChipRules.h"

#include <QStringList>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

std::optional<QUrl> providerLogoURL(const std::optional<QString>& logoUrl, const QString& serverBaseURL) {
    if (!logoUrl)
        return std::nullopt;
    // Other text is appended to the server address as it is, with no slash added.
    const QString text = logoUrl->startsWith("http://"_L1) || logoUrl->startsWith("https://"_L1)
                             ? *logoUrl
                             : serverBaseURL + *logoUrl;
    const QUrl url(text, QUrl::StrictMode);
    // A relative result means that the server address was itself empty or had no scheme.
    if (!url.isValid() || url.isEmpty() || url.isRelative())
        return std::nullopt;
    return url;
}

std::optional<double> sixDigitBrightness(const QString& hex) {
    QStringView digits(hex);
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // toUInt accepts a sign or surrounding spaces; a colour is six hex digits exactly.
    for (QChar c : digits) {
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            ok = false;
    }
    if (!ok)
        return std::nullopt;
    const double r = ((value >> 16) & 0xFF) / 255.0;
    const double g = ((value >> 8) & 0xFF) / 255.0;
    const double b = (value & 0xFF) / 255.0;
    // The components are weighted as they are, without the linearising of relativeLuminance():
    // "1B1B1D" gives about 0.11.
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

ChipTint chipTint(const std::optional<QString>& assetColor, IconTileStyle style) {
    const QString text = assetColor.value_or(u"8B949E"_s);
    if (style == IconTileStyle::Paper)
        return {false, text};
    const auto brightness = sixDigitBrightness(text);
    // "1B1B1D" at 0.11 falls below the limit and loses its own colour. Text that is not six hex
    // digits has no brightness and is kept.
    if (brightness && *brightness < 0.22)
        return {true, {}};
    return {false, text};
}

std::optional<QUrl> chipLogoURL(const std::optional<QVariantMap>& fields) {
    if (!fields)
        return std::nullopt;
    for (const auto key : {"image_url"_L1, "logo_url"_L1}) {
        const QVariant value = fields->value(key);
        // A value of another type is skipped, not converted, so a number or null under image_url
        // still lets logo_url be tried.
        if (value.metaType() != QMetaType::fromType<QString>())
            continue;
        const QUrl url(value.toString(), QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty())
            return url;
    }
    return std::nullopt;
}

bool chipIsPerson(const std::optional<QString>& type, const std::optional<QString>& icon) {
    if (type &&
        (type->endsWith("/employee"_L1) || type->endsWith("/user"_L1) || type->endsWith("/member"_L1)))
        return true;
    return icon && icon->startsWith("person"_L1);
}

// The four results match success, warning, error and neutral in the palette; change them together.
QString statusColorHex(const QString& word) {
    const QString w = word.toLower();
    static const QStringList green{u"healthy"_s, u"live"_s, u"running"_s, u"active"_s};
    static const QStringList orange{u"expired"_s, u"deploying"_s, u"building"_s, u"pending"_s};
    static const QStringList red{u"unhealthy"_s, u"failed"_s, u"error"_s, u"down"_s};
    if (green.contains(w))
        return u"3FB950"_s;
    if (orange.contains(w))
        return u"FF9500"_s;
    if (red.contains(w))
        return u"F85149"_s;
    return u"8B949E"_s;
}

std::optional<QString> chipStatusDotHex(const std::optional<QString>& type,
                                        const std::optional<QString>& statusState) {
    if (!type || !type->endsWith("/account"_L1) || !statusState)
        return std::nullopt;
    // Narrower than the words statusColorHex() knows: "deploying", "building" and "pending" show
    // no dot, while "Expired" gives FF9500.
    static const QStringList shown{u"healthy"_s,   u"live"_s,   u"running"_s, u"active"_s, u"expired"_s,
                                   u"unhealthy"_s, u"failed"_s, u"error"_s,   u"down"_s};
    const QString state = statusState->toLower();
    if (!shown.contains(state))
        return std::nullopt;
    return statusColorHex(state);
}

} // namespace tarvik::kit
