/*
 * Checks how places and tool servers are labelled, compared and carried through the shared JSON
 * coders. The tests build values by hand or decode literal JSON, then compare them with expected
 * values or with their own round trip. Malformed input has to end in a DecodingError, not in a
 * half-filled value. The label test changes the process-wide default QLocale and puts it back
 * before it ends.
 */
#include "model/workspace/LocationAttachment.h"
#include "model/workspace/MCPServer.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvik::model;
using namespace tarvik::model::testing;

namespace {

LocationAttachment at(double lat, double lon, std::optional<QString> name, std::optional<QString> address) {
    LocationAttachment l;
    l.latitude = lat;
    l.longitude = lon;
    l.name = std::move(name);
    l.address = std::move(address);
    return l;
}

TEST(LocationAttachment, Labels) {
    struct Case {
        LocationAttachment l;
        QString label, shortLabel;
    };
    // label() takes the first non-empty of name, address and coordinates at four decimals.
    // shortLabel() cuts the address at its first comma, so ", Oxford" gives an empty text, and an
    // address with no comma is passed over for coordinates at two decimals: "Piazza Navona"
    // becomes "41.90, 12.47".
    const Case cases[] = {
        {at(1, 2, QStringLiteral("Blue Door Caf\u00E9"), {}), QStringLiteral("Blue Door Caf\u00E9"),
         QStringLiteral("Blue Door Caf\u00E9")},
        {at(1, 2, QString(), QStringLiteral("12 High Street, Oxford, OX1 1AA")),
         QStringLiteral("12 High Street, Oxford, OX1 1AA"), QStringLiteral("12 High Street")},
        {at(41.89902, 12.47307, {}, QStringLiteral("Piazza Navona")), QStringLiteral("Piazza Navona"),
         QStringLiteral("41.90, 12.47")},
        {at(51.50735, -0.12776, {}, QString()), QStringLiteral("51.5074, -0.1278"),
         QStringLiteral("51.51, -0.13")},
        {at(1, 2, {}, QStringLiteral(", Oxford")), QStringLiteral(", Oxford"), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.l.label(), c.label);
        EXPECT_EQ(c.l.shortLabel(), c.shortLabel);
    }
    // The decimal point does not follow the user's locale.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(at(51.50735, -0.12776, {}, {}).label(), QStringLiteral("51.5074, -0.1278"));
    // EXPECT_EQ does not end the test on a mismatch, so this restore still runs and later tests
    // see the old default.
    QLocale::setDefault(previous);
}

TEST(LocationAttachment, CodingAndEquality) {
    LocationAttachment l = at(51.5, -0.1, {}, {});
    l.source = LocationSource::placePicker;
    l.capturedAt = TKDate::fromReference(760000000.5);
    // The expected keys are a vector, so their order counts too, and the unset optionals must
    // leave no key behind.
    EXPECT_EQ(keysOf(encodeShared(l)),
              (std::vector<std::string>{"latitude", "longitude", "source", "captured_at"}));
    EXPECT_EQ(roundTrip(l), l);
    EXPECT_EQ(encodeShared(l).at("source"), "placePicker");

    // Each input has one fault: an unknown source, a missing capturedAt, a null latitude.
    EXPECT_THROW(decodeShared<LocationAttachment>(
                     R"({"latitude": 1, "longitude": 2, "source": "camera", "capturedAt": 0})"),
                 DecodingError);
    EXPECT_THROW(decodeShared<LocationAttachment>(R"({"latitude": 1, "longitude": 2, "source": "gps"})"),
                 DecodingError);
    EXPECT_THROW(decodeShared<LocationAttachment>(
                     R"({"latitude": null, "longitude": 2, "source": "gps", "capturedAt": 0})"),
                 DecodingError);

    LocationAttachment nan = l;
    nan.accuracy = std::nan("");
    // NaN is unequal to itself, so equality must compare the fields with no shortcut for the same
    // object.
    EXPECT_NE(nan, nan);

    const LocationFix fix{10.5, 20.25, 5, 120, TKDate::fromReference(42)};
    const auto fromFix = LocationAttachment::fromLocation(fix, LocationSource::gps);
    EXPECT_EQ(fromFix.accuracy, 5.0);
    EXPECT_EQ(fromFix.altitude, 120.0);
    EXPECT_EQ(fromFix.capturedAt, fix.timestamp);
    // An optional tests true even when it holds an empty string, so these must be truly unset.
    EXPECT_FALSE(fromFix.name || fromFix.address || fromFix.placeId);
}

TEST(PlaceSearchResult, EqualityCoversTypes) {
    const PlaceSearchResult a{
        QStringLiteral("p1"), QStringLiteral("Cafe"), QStringLiteral("1 Road"), {QStringLiteral("cafe")}};
    PlaceSearchResult b = a;
    b.types.push_back(QStringLiteral("food"));
    EXPECT_NE(a, b);
    EXPECT_EQ(PlaceDetails::websiteFromText(QStringLiteral("https://cafe.example/")),
              QUrl(QStringLiteral("https://cafe.example/")));
    // The space in the host makes the URL invalid, which gives no value, just as absent text does.
    EXPECT_FALSE(PlaceDetails::websiteFromText(QStringLiteral("http://exa mple.com")));
    EXPECT_FALSE(PlaceDetails::websiteFromText(std::nullopt));
}

const char* kServer =
    R"({"id": "srv1", "providerId": "acme", "displayName": "Acme tools", "status": "connected",
    "availableTools": [{"id": "t1", "name": "search", "description": "Searches", "providerId": "acme"},
                       {"id": "t2", "name": "fetch", "description": "Fetches", "providerId": "acme"}]})";

TEST(MCPServer, CodingEqualityAndFailures) {
    const auto s = decodeShared<MCPServer>(kServer);
    EXPECT_FALSE(s.lastConnectedAt);
    EXPECT_FALSE(encodeShared(s).contains("last_connected_at"));
    EXPECT_EQ(roundTrip(s), s);

    MCPServer connected = s;
    connected.lastConnectedAt = TKDate::fromReference(7);
    EXPECT_EQ(roundTrip(connected), connected);
    EXPECT_NE(connected, s);

    MCPServer reversed = s;
    // The order of the tools is part of equality, so the same two tools swapged make a different
    // server.
    std::swap(reversed.availableTools[0], reversed.availableTools[1]);
    EXPECT_NE(reversed, s);

    const auto empty = decodeShared<MCPServer>(
        R"({"id": "s", "providerId": "p", "displayName": "d", "status": "error", "availableTools": []})");
    EXPECT_EQ(empty, roundTrip(empty));
    EXPECT_EQ(hashOf(empty), hashOf(roundTrip(empty)));

    // An empty tool list is accepted above, but a missing one is refused, as are an unknown
    // status, a null name and a tool without a description.
    for (
        const char* bad : {
            R"({"id": "s", "providerId": "p", "displayName": "d", "status": "paused", "availableTools": []})",
            R"({"id": "s", "providerId": "p", "displayName": "d", "status": "connected"})",
            R"({"id": "s", "providerId": "p", "displayName": null, "status": "connected", "availableTools": []})",
            R"({"id": "s", "providerId": "p", "displayName": "d", "status": "connected",
                 "availableTools": [{"id": "t", "name": "n", "providerId": "p"}]})",
        })
        EXPECT_THROW(decodeShared<MCPServer>(bad), DecodingError) << bad;
}

} // namespace
