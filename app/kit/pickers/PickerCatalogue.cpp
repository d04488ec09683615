/*
 * Turns a catalogue and a search text into the flat row list of the icon picker. pickerRows drives
 * it: without a search it walks the categories directly, otherwise it takes the flat list from
 * searchResults, which relies on filterCategories for the matching. Both ways end in appendTiles,
 * which cuts names into grid rows. The tint palettes are a separate constant table.
 */
#include "PickerCatalogue.h"

#include <algorithm>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

std::vector<PickerCategory> filterCategories(const std::vector<PickerCategory>& categories,
                                             const QString& searchText) {
    if (searchText.isEmpty())
        return categories;
    const QString query = searchText.toLower();
    std::vector<PickerCategory> kept;
    for (const auto& category : categories) {
        // A match on the category's name keeps all its icons: "an" keeps the whole of "Animals",
        // but in "Weather" only icons whose own name contains "an".
        const bool nameMatches = category.name.toLower().contains(query);
        PickerCategory filtered{QUuid::createUuid(), category.name, {}};
        for (const auto& icon : category.icons) {
            if (nameMatches || icon.toLower().contains(query))
                filtered.icons.push_back(icon);
        }
        // This also drops a category whose name matches but which has no icons to show.
        if (!filtered.icons.empty())
            kept.push_back(std::move(filtered));
    }
    return kept;
}

std::vector<QString> searchResults(const std::vector<PickerCategory>& categories, const QString& searchText) {
    std::vector<QString> results;
    if (searchText.isEmpty())
        return results;
    for (const auto& category : filterCategories(categories, searchText))
        results.insert(results.end(), category.icons.begin(), category.icons.end());
    return results;
}

namespace {

void appendTiles(std::vector<PickerRow>& rows, const std::vector<QString>& names, int columns) {
    // At least 1, because the loop below advances by this width and would never end with a step of
    // zero.
    const std::size_t width = static_cast<std::size_t>(std::max(1, columns));
    for (std::size_t start = 0; start < names.size(); start += width) {
        PickerRow row{PickerRow::Kind::tiles, {}, 0, {}};
        // The last row may be short: 12 names in 5 columns give the ranges 0-5, 5-10 and 10-12.
        const std::size_t end = std::min(names.size(), start + width);
        row.names.assign(names.begin() + static_cast<std::ptrdiff_t>(start),
                         names.begin() + static_cast<std::ptrdiff_t>(end));
        rows.push_back(std::move(row));
    }
}

} // namespace

std::vector<PickerRow> pickerRows(const std::vector<PickerCategory>& categories, const QString& searchText,
                                  bool offersTileStyle, int columns) {
    std::vector<PickerRow> rows;
    if (searchText.isEmpty()) {
        if (offersTileStyle)
            rows.push_back({PickerRow::Kind::tileStyle, {}, 0, {}});
        for (const auto& category : categories) {
            // A category without icons still gets its title row here, with no tiles after it.
            rows.push_back({PickerRow::Kind::title, category.name, 0, {}});
            appendTiles(rows, category.icons, columns);
        }
        return rows;
    }
    const std::vector<QString> results = searchResults(categories, searchText);
    if (results.empty()) {
        rows.push_back({PickerRow::Kind::noResults, {}, 0, {}});
        return rows;
    }
    // The count row comes first, then the tiles: 7 results in 5 columns give three rows, the count
    // and tiles of 5 and 2.
    rows.push_back({PickerRow::Kind::count, {}, static_cast<int>(results.size()), {}});
    appendTiles(rows, results, columns);
    return rows;
}

const std::vector<TintPalette>& tintPalettes() {
    static const std::vector<TintPalette> palettes{
        {u"Vibrant"_s, {u"FF6B6B"_s, u"FF8E53"_s, u"FECA57"_s, u"48DBFB"_s, u"5F9EFF"_s, u"A55EEA"_s}},
        {u"Nature"_s, {u"26DE81"_s, u"20BF6B"_s, u"0ABDE3"_s, u"00D2D3"_s, u"10AC84"_s, u"1ABC9C"_s}},
        {u"Muted"_s, {u"778CA3"_s, u"A5B1C2"_s, u"D980FA"_s, u"FDA7DF"_s, u"F8B739"_s, u"FC5C65"_s}},
        {u"Deep"_s, {u"EB3B5A"_s, u"FA8231"_s, u"F7B731"_s, u"2D98DA"_s, u"3867D6"_s, u"8854D0"_s}},
    };
    return palettes;
}

} // namespace tarvik::kit
