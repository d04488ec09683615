/*
 * Reads the stored time texts on demand, keeping a missing time apart from an unreadable one,
 * which becomes `now`.
 */
#include "CellFactsRecords.h"

namespace tarvik::api {

std::optional<model::TKDate> CellFacts::Updated::date(model::TKDate now) const {
    if (!at)
        return std::nullopt;
    return model::parseISO8601Flexible(*at).value_or(now);
}

model::TKDate CellFacts::LastChange::date(model::TKDate now) const {
    return model::parseISO8601Flexible(at).value_or(now);
}

} // namespace tarvik::api
