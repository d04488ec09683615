/*
 * Serves a small fixed table of places through two routes: a search that returns short entries,
 * and a lookup by id that returns the same place with its coordinates. A client searches first and
 * then passes a result's "placeId" to the lookup. The table is constant, so the handlers need no
 * lock.
 */
#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

struct Place {
    const char* id;
    const char* name;
    const char* address;
    double latitude;
    double longitude;
    const char* type;
};

// A handful of places around one city, enough to search and pick from.
const Place kPlaces[] = {
    {"place-harbour-coffee", "Blue Door Coffee", "14 Harbour Street, Leith", 55.9762, -3.1707, "cafe"},
    {"place-corner-coffee", "Coffee Corner", "2 Station Road, Portobello", 55.9530, -3.1140, "cafe"},
    {"place-old-mill", "The Old Mill Roastery", "Waterside Lane, Canonmills", 55.9645, -3.2010, "cafe"},
    {"place-library", "Central Library", "George IV Bridge, Old Town", 55.9483, -3.1921, "library"},
    {"place-station", "Waverley Station", "Waverley Bridge, New Town", 55.9520, -3.1895, "train_station"},
    {"place-gardens", "Botanic Gardens", "Arboretum Place, Inverleith", 55.9653, -3.2094, "park"},
};

// The full form of a place, used by the lookup only; search results leave out latitude and
// longitude.
boost::json::object detailsOf(const Place& p) {
    return {{"placeId", p.id},        {"name", p.name},           {"address", p.address},
            {"latitude", p.latitude}, {"longitude", p.longitude}, {"types", boost::json::array{p.type}}};
}

} // namespace

void installPlaceRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();

    // Place search: every place whose name or address holds the query, ignoring case.
    server.route("GET", QStringLiteral("/api/location/search"), auth.protect([](const Request& r) {
        // A missing parameter counts as empty, and trimming makes a query of blanks empty too.
        const QString query = r.queryValue(QStringLiteral("query")).value_or(QString()).trimmed();
        boost::json::array results;
        for (const Place& p : kPlaces) {
            const QString text = QString::fromUtf8(p.name) + QLatin1Char(' ') + QString::fromUtf8(p.address);
            // The test for an empty query is needed because any text contains the empty string,
            // which would return the whole table. "old" finds two places: The Old Mill Roastery by
            // its name and Central Library by "Old Town" in its address.
            if (!query.isEmpty() && text.contains(query, Qt::CaseInsensitive))
                results.push_back(boost::json::object{
                    {"placeId", p.id}, {"name", p.name}, {"address", p.address}, {"types", {p.type}}});
        }
        return Response::json(boost::json::object{{"results", results}});
    }));

    server.route("GET", QStringLiteral("/api/location/place/:id"), auth.protect([](const Request& r) {
        const QString id = r.param(QStringLiteral("id"));
        // The id must match exactly, case included: "place-library" gives 55.9483, -3.1921, while
        // "Place-Library" falls through to the 404.
        for (const Place& p : kPlaces)
            if (id == QString::fromUtf8(p.id))
                return Response::json(detailsOf(p));
        return Response::error(404, QStringLiteral("Place not found"));
    }));
}

} // namespace tarvik::devserver
