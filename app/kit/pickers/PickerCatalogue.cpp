#include "PickerCatalogue.h"

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

std::vector<PickerCategory> filterCategories(const std::vector<PickerCategory>& categories,
                                             const QString& searchText) {
    if (searchText.isEmpty())
        return categories;
    const QString query = searchText.toLower();
    std::vector<PickerCategory> kept;
    for (const auto& category : categories) {
        const bool nameMatches = category.name.toLower().contains(query);
        PickerCategory filtered{QUuid::createUuid(), category.name, {}};
        for (const auto& icon : category.icons) {
            if (nameMatches || icon.toLower().contains(query))
                filtered.icons.push_back(icon);
        }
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
