/*
 * Decides what a provider item's row shows, from the item's metadata and its type's cell display.
 * The functions are pure: they take nullable type and provider pointers, fall back when one is
 * null and keep nothing. Odds text runs through parsePrices, parsePrice and parseDecimal into
 * numbers, and percentText turns the chosen number back into text. Input that cannot be read
 * yields an empty result, not an exception.
 */
#include "providers/items/RowRules.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers::rows {

namespace {

// Missing metadata and a missing key look the same to the caller; a key with an empty value is
// still returned, and callers that mind must test for it.
std::optional<QString> metadataValue(const api::BrowsableItem& item, const QString& key) {
    if (!item.metadata)
        return std::nullopt;
    const auto it = item.metadata->find(key);
    return it == item.metadata->end() ? std::nullopt : std::optional<QString>(it->second);
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString iconName(const api::BrowsableItem& item, const api::ProviderAssetType* type) {
    if (const auto icon = metadataValue(item, u"icon"_s); icon && !icon->isEmpty())
        return *icon;
    if (type)
        return type->icon;
    return u"doc"_s;
}

QString tintHex(const api::Provider* provider) {
    return provider ? provider->color : u"8B949E"_s;
}

bool showsParentLine(const api::BrowsableItem& item, const api::ProviderAssetType* type) {
    return item.parentName && type && type->parentType;
}

// The metadata value wins as soon as its key exists, even when it is empty; only a missing key
// lets the description through.
Subtitle subtitle(const api::BrowsableItem& item, const api::ProviderAssetType* type) {
    if (type && type->cellDisplay && type->cellDisplay->subtitle) {
        if (const auto value = metadataValue(item, *type->cellDisplay->subtitle))
            return Subtitle{true, *value, true};
    }
    if (item.description && !item.description->isEmpty())
        return Subtitle{true, *item.description, false};
    return {};
}

std::optional<Accessory> accessory(const api::BrowsableItem& item, const api::ProviderAssetType* type) {
    if (!type || !type->cellDisplay || !type->cellDisplay->accessory)
        return std::nullopt;
    const auto& shown = *type->cellDisplay->accessory;
    const auto value = metadataValue(item, shown.key);
    if (!value)
        return std::nullopt;
    return Accessory{shown.type, *value};
}

// The ends are tested for white space first, so what reaches the C locale conversion has none
// there.
std::optional<double> parseDecimal(const QString& text) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QString> percentText(double value) {
    // Outside the 64-bit range, or not finite, there is no integer part to show.
    if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18)
        return std::nullopt;
    // Truncated, not rounded: 62.9 gives "62%" and -0.5 gives "0%". The range test above has to
    // come first, since casting a double that does not fit in qint64 is undefined.
    return QString::number(static_cast<qint64>(std::trunc(value))) + u'%';
}

std::optional<QString> percentAccessoryText(const QString& value) {
    QString stripped = value;
    stripped.remove(u'%');
    const auto number = parseDecimal(stripped);
    return number ? percentText(*number) : std::nullopt;
}

// " Yes: 62%" is trimmed, split into "Yes" and " 62%", and ends as the label "Yes" with 62. A
// label with a colon of its own makes three parts and the piece is refused.
std::optional<PriceEntry> parsePrice(const QString& piece) {
    const QStringList parts = trimmedBlanks(piece).split(u':', Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return std::nullopt;
    QString value = trimmedBlanks(parts[1]);
    value.remove(u'%');
    const auto number = parseDecimal(value);
    if (!number)
        return std::nullopt;
    return PriceEntry{trimmedBlanks(parts[0]), *number};
}

std::vector<PriceEntry> parsePrices(const QString& prices) {
    std::vector<PriceEntry> out;
    for (const QString& piece : prices.split(u',', Qt::SkipEmptyParts)) {
        if (auto entry = parsePrice(piece))
            out.push_back(std::move(*entry));
    }
    return out;
}

Odds odds(const QString& prices) {
    const auto entries = parsePrices(prices);
    Odds out;
    if (entries.empty())
        return out;
    // Pieces that failed to parse are not counted, so "Yes: 62%, No: ?" has one entry and draws as
    // text without a bar.
    if (entries.size() == 2) {
        out.kind = Odds::Kind::bar;
        out.value = entries[0].value;
        // The "yes" side is preferred wherever it stands: "No: 38%, Yes: 62%" gives 62. Without
        // such a label the first entry's value stays.
        for (const auto& entry : entries) {
            if (entry.label.toLower() == u"yes"_s) {
                out.value = entry.value;
                break;
            }
        }
        out.favoured = out.value >= 50;
    } else {
        out.kind = Odds::Kind::text;
        out.value = entries[0].value;
    }
    // A value percentText refuses also discards the kind set above, so no bar is drawn without its
    // text.
    const auto text = percentText(out.value);
    if (!text)
        return Odds{};
    out.text = *text;
    return out;
}

} // namespace tarvik::providers::rows
