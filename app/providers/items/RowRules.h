#pragma once

#include "api/wire/ProviderRecords.h"

#include <QString>

#include <optional>
#include <vector>

// How one provider item draws as a row: its symbol and tint, its parent and subtitle lines, and the
// accessory its type's cell display names (odds, badge, percent or plain text).
namespace tarvik::providers::rows {

// The item's symbol: metadata "icon" when not empty, else the type's icon, else "doc".
QString iconName(const api::BrowsableItem& item, const api::ProviderAssetType* type);
// The icon's tint: the provider's colour, "8B949E" without a provider.
QString tintHex(const api::Provider* provider);
// The parent line shows when the item names a parent and its type has a parent type.
bool showsParentLine(const api::BrowsableItem& item, const api::ProviderAssetType* type);

struct Subtitle {
    bool shown = false;
    QString text;
    bool wraps = false; // the cell-display subtitle wraps; the description keeps to one line
};
Subtitle subtitle(const api::BrowsableItem& item, const api::ProviderAssetType* type);

// The accessory's type and the metadata value it shows; nothing when the type names none or the
// item lacks its key.
struct Accessory {
    QString type;
    QString value;
};
std::optional<Accessory> accessory(const api::BrowsableItem& item, const api::ProviderAssetType* type);

// A number written with a point, whatever the locale, taking the whole text; no leading blank.
std::optional<double> parseDecimal(const QString& text);
// The integer part (toward zero) and "%"; nothing for a value that is not finite or out of range.
std::optional<QString> percentText(double value);
// A "percent" accessory: every "%" removed, then the number as percentText.
std::optional<QString> percentAccessoryText(const QString& value);

struct PriceEntry {
    QString label;
    double value = 0;
    bool operator==(const PriceEntry&) const = default;
};
// "Yes: 62%, No: 38%" read into its entries; pieces that do not parse are dropped.
std::vector<PriceEntry> parsePrices(const QString& prices);
std::optional<PriceEntry> parsePrice(const QString& piece);

// What the odds accessory draws: nothing, a percentage alone, or a percentage with its bar.
struct Odds {
    enum class Kind { none, text, bar };
    Kind kind = Kind::none;
    double value = 0;
    QString text;
    bool favoured = false; // 50 or more: the success colour
};
Odds odds(const QString& prices);

} // namespace tarvik::providers::rows
