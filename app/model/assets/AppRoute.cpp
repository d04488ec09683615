/*
 * Reads and writes a route as an object whose single case name holds the payload. A table pairs
 * cases with names: decoding searches it for a name the object contains, and encoding indexes it
 * by case. The case then settles which ids the payload carries, so ids that don't belong to it
 * stay empty.
 */
#include "AppRoute.h"

#include "model/coding/CodingJSON.h"

#include <array>
#include <utility>

namespace tarvik::model {

namespace {
// Rows must stand in the enum's order, since encode uses the case's number as the index: jobDetail
// is 2, the third row.
constexpr std::array<std::pair<AppRoute::Case, std::string_view>, 4> kCaseNames{{
    {AppRoute::Case::sceneList, "sceneList"},
    {AppRoute::Case::sceneDetail, "sceneDetail"},
    {AppRoute::Case::jobDetail, "jobDetail"},
    {AppRoute::Case::scheduledJobDetail, "scheduledJobDetail"},
}};
} // namespace

AppRoute AppRoute::decode(const KeyedReader& r) {
    int found = 0;
    Case kind = Case::sceneList;
    std::string_view name;
    for (const auto& [c, n] : kCaseNames)
        if (r.contains(n)) {
            ++found;
            kind = c;
            name = n;
        }
    // Counts known case names only: none or two of them fail, while an unknown key beside one
    // known name passes.
    if (found != 1)
        r.fail(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");

    const KeyedReader payload = r.nested(name);
    AppRoute route;
    route.kind = kind;
    if (kind == Case::sceneList) {
        route.organizationId = payload.decode<QString>("organizationId");
    } else {
        route.sceneId = payload.decode<QString>("sceneId");
        if (kind != Case::sceneDetail)
            route.jobId = payload.decode<QString>("jobId");
    }
    return route;
}

void AppRoute::encode(KeyedWriter& w) const {
    boost::json::object payload;
    KeyedWriter inner(payload, w.options());
    switch (kind) {
    case Case::sceneList:
        inner.encode("organizationId", organizationId);
        break;
    case Case::sceneDetail:
        inner.encode("sceneId", sceneId);
        break;
    case Case::jobDetail:
    case Case::scheduledJobDetail:
        inner.encode("sceneId", sceneId);
        inner.encode("jobId", jobId);
        break;
    }
    w.encodeJSON(kCaseNames[static_cast<std::size_t>(kind)].second, std::move(payload));
}

} // namespace tarvik::model
