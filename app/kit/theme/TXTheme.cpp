/*
 * Holds the accent themes in one table that is built at the first call and then shared. Lookups
 * hand out references into it, which stay valid because the table is const and static.
 */
#include "TXTheme.h"

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

const std::vector<TXTheme>& TXTheme::all() {
    static const std::vector<TXTheme> table{
        {u"cesium"_s, u"Cesium"_s, u"03C5F9"_s, u"38D6FF"_s},
        {u"neon"_s, u"Neon"_s, u"34D058"_s, u"2DFE54"_s},
        {u"greenhouse"_s, u"Greenhouse"_s, u"22C55E"_s, u"4ADE80"_s},
        {u"workshop"_s, u"Workshop"_s, u"F59E0B"_s, u"FBBF24"_s},
        {u"blueprint"_s, u"Blueprint"_s, u"3B82F6"_s, u"60A5FA"_s},
        {u"signal"_s, u"Signal"_s, u"EF4444"_s, u"F87171"_s},
        {u"iris"_s, u"Iris"_s, u"8B5CF6"_s, u"A78BFA"_s},
        {u"zinc"_s, u"Zinc"_s, u"A1A1AA"_s, u"D4D4D8"_s},
    };
    return table;
}

const TXTheme& TXTheme::defaultTheme() {
    return all().front();
}

const TXTheme& TXTheme::byId(const std::optional<QString>& id) {
    if (!id)
        return defaultTheme();
    // A scan from the front: ids should be unique, since a second row with the same id would not
    // be reached.
    for (const auto& theme : all()) {
        if (theme.id == *id)
            return theme;
    }
    return defaultTheme();
}

} // namespace tarvik::kit
