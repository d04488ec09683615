#pragma once

#include "kit/icons/IconTileStyle.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace tarvik::kit {

// Where a provider's logo is loaded from: an http(s) address unchanged, anything else appended as
// it stands to the server's base address. None when there is no logo or no valid URL.
std::optional<QUrl> providerLogoURL(const std::optional<QString>& logoUrl, const QString& serverBaseURL);

// The glyph colour of a cell's chip. The asset's colour ("8B949E" when absent) as a fixed colour,
// except on a dark tile (not paper) where a six-digit colour darker than 0.22 would vanish: then
// the active accent through dynamicColor.
struct ChipTint {
    bool useAccent = false;
    QString hex; // when not the accent
};
ChipTint chipTint(const std::optional<QString>& assetColor, IconTileStyle style);
// The brightness of "RRGGBB" or "#RRGGBB" (plain weighted sum); none for any other text.
std::optional<double> sixDigitBrightness(const QString& hex);

// The chip's logo: the first of the fields "image_url" and "logo_url" that holds text making a
// valid URL.
std::optional<QUrl> chipLogoURL(const std::optional<QVariantMap>& fields);
// A person tile: a type ending in "/employee", "/user" or "/member", else an icon starting with
// "person".
bool chipIsPerson(const std::optional<QString>& type, const std::optional<QString>& icon);
// The status dot's colour as hex: only for a type ending in "/account" whose status widget's state
// (any case) is one of the nine known words.
std::optional<QString> chipStatusDotHex(const std::optional<QString>& type,
                                        const std::optional<QString>& statusState);
// A status word to a badge colour: green, orange, red or grey.
QString statusColorHex(const QString& word);

} // namespace tarvik::kit
