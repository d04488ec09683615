// The location sheet: fixes through a scripted position source, the delayed place search and the
// place details, against the fake server on a manual clock.

#include "InputsFixtures.h"

#include "jobs/inputs/LocationPickerModel.h"

#include "device/location/LocationService.h"

#include <QGeoPositionInfoSource>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

using tarvik::testing::Request;
using tarvik::testing::Response;

// A position source the test answers by hand.
class ScriptedSource final : public QGeoPositionInfoSource {
  public:
    // The source asks for nothing by itself. The parent given here is what deletes it, since the
    // fixture keeps only a plain pointer.
    explicit ScriptedSource(QObject* parent)
        : QGeoPositionInfoSource(parent) {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    void startUpdates() override {}
    void stopUpdates() override {}
    // A request is only counted, never answered. The model therefore stays in its locating state
    // until the test calls fix() or fail(), and tests wait for the count first so that the answer
    // reaches someone who asked.
    void requestUpdate(int) override { ++requests; }

    // Reports a position with a fixed altitude of 12.5 and a fixed time of 1700000000, the values
    // the first test expects to find in the attachment. Without an accuracy the attribute is left
    // unset, which differs from an accuracy of 0.
    void fix(double lat, double lon, std::optional<double> accuracy) {
        QGeoPositionInfo info(QGeoCoordinate(lat, lon, 12.5),
                              QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        if (accuracy)
            info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, *accuracy);
        Q_EMIT positionUpdated(info);
    }
    void fail(Error error) {
        // Stored before the signal goes out, so a slot that calls error() reads the same value it
        // was handed.
        m_error = error;
        Q_EMIT errorOccurred(error);
    }
    int requests = 0;

  private:
    // Nothing sets this back to NoError, so after fail() the error is still reported even when
    // fix() follows.
    Error m_error = NoError;
};

class LocationPickerTest : public services::test::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The pointer is caught when the service calls this factory. Until then source is null,
        // which is why the tests check it before they read its request count.
        location = std::make_unique<device::LocationService>([this](QObject* parent) {
            source = new ScriptedSource(parent);
            return source;
        });
        picker = std::make_unique<LocationPickerModel>(*location, *api, clock);
        picker->onSelect = [this](const model::LocationAttachment& l) { chosen.push_back(l); };
        // Only "cafe", with or without blanks around it, finds places; other text gets an empty
        // list with a normal status. The query is trimmed only for this comparison, so the
        // recorded request still shows what the model really sent.
        server.route("GET", u"/api/location/search"_s, [](const Request& r) {
            const QString query = r.queryValue(u"query"_s).value_or(QString());
            boost::json::array results;
            if (query.trimmed() == u"cafe"_s)
                results = {
                    {{"placeId", "p1"}, {"name", "Cafe One"}, {"address", "1 Main St"}},
                    {{"placeId", "p2"}, {"name", "Cafe Two"}, {"address", "2 Main St"}, {"types", {"cafe"}}}};
            return Response::json({{"results", results}});
        });
        // Only p1 has details. The search also offers p2, so choosing that row is the way to reach
        // a failed details request.
        server.route("GET", u"/api/location/place/:id"_s, [](const Request& r) {
            if (r.param(u"id"_s) != u"p1"_s)
                return Response::error(404, u"no such place"_s);
            return Response::json({{"placeId", "p1"},
                                   {"name", "Cafe One"},
                                   {"address", "1 Main St"},
                                   {"latitude", 48.1},
                                   {"longitude", 11.5}});
        });
    }
    // The picker was built on the location service and on the fixture's api, so it goes first,
    // then the service, then the base fixture. Another order would leave the picker alive on top
    // of destroyed objects.
    void TearDown() override {
        picker.reset();
        location.reset();
        ServiceFixture::TearDown();
    }
    // Counts what arrived at the server, not what the model meant to send. A zero right after a
    // clock step can thus be too early, and tests that need certainty wait a little in real time.
    int searches() const { return int(server.requestsTo("GET", u"/api/location/search"_s).size()); }

    std::unique_ptr<device::LocationService> location;
    // Not owned: the QObject parent deletes it, so it must not be used once location has been
    // reset.
    ScriptedSource* source = nullptr;
    std::unique_ptr<LocationPickerModel> picker;
    // Each call of onSelect adds one entry, so the size also shows whether a choice was delivered
    // twice.
    std::vector<model::LocationAttachment> chosen;
};

TEST_F(LocationPickerTest, OpeningLocatesAtOnceAndAFixIsUsedUnchanged) {
    EXPECT_EQ(picker->currentState(), u"idle"_s);
    picker->start();
    EXPECT_EQ(picker->currentState(), u"locating"_s);
    ASSERT_TRUE(waitUntil([&] { return source && source->requests == 1; }));
    source->fix(51.50722, -0.1275, 35.9);
    ASSERT_TRUE(waitUntil([&] { return picker->currentState() == u"located"_s; }));
    // The text is padded to six decimals, so 51.50722 becomes 51.507220, while the marker title
    // below uses four.
    EXPECT_EQ(picker->coordinatesText(), u"51.507220, -0.127500"_s);
    // The accuracy is cut, not rounded: 35.9 shows as 35. The attachment checked further down
    // still carries the full 35.9.
    EXPECT_EQ(picker->accuracyText(), u"(35m)"_s);
    EXPECT_EQ(picker->markerTitle(), u"51.5072, -0.1275"_s); // no name, no address
    EXPECT_EQ(picker->locationAddress(), QString());

    // The spy has to exist before the call, because the choice and the dismissal both happen
    // inside useCurrentLocation(); nothing is waited for afterwards.
    QSignalSpy closed(picker.get(), &LocationPickerModel::dismissRequested);
    picker->useCurrentLocation();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].source, model::LocationSource::gps);
    EXPECT_EQ(chosen[0].accuracy, 35.9);
    EXPECT_EQ(chosen[0].altitude, 12.5);
    // The time is that of the fix, not of the tap. A chosen place has no fix and takes the clock's
    // time instead.
    EXPECT_EQ(chosen[0].capturedAt.unixSeconds(), 1700000000);
    EXPECT_FALSE(chosen[0].placeId);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(LocationPickerTest, ARefusalShowsDeniedAndOtherFailuresTheirText) {
    picker->start();
    ASSERT_TRUE(waitUntil([&] { return source && source->requests == 1; }));
    source->fail(QGeoPositionInfoSource::AccessError);
    // The wait is on the end of the locating phase and not on a state name, so that a wrong final
    // state fails the comparison below with a readable value instead of timing out.
    ASSERT_TRUE(waitUntil([&] { return !picker->isGettingLocation(); }));
    EXPECT_EQ(picker->currentState(), u"denied"_s);
    EXPECT_EQ(picker->errorMessage(), u"Location permission not granted"_s);

    picker->requestCurrentLocation(); // tried again: the system may have granted it since
    // Waiting for the second request proves that a refusal does not block a new attempt. It also
    // makes sure the next failure answers that attempt and not the first.
    ASSERT_TRUE(waitUntil([&] { return source->requests == 2; }));
    source->fail(QGeoPositionInfoSource::UpdateTimeoutError);
    ASSERT_TRUE(waitUntil([&] { return !picker->isGettingLocation(); }));
    EXPECT_EQ(picker->errorMessage(), u"Unable to determine location"_s);
    EXPECT_EQ(picker->currentState(), u"denied"_s); // the refusal is still what is known
}

TEST_F(LocationPickerTest, NoSourceIsUnableToDetermineTheLocation) {
    // A factory that returns null stands for a machine without any position source. A separate
    // service and picker are needed, since the fixture's own pair has a working source. The
    // outcome is failed, not denied, because nobody refused access.
    device::LocationService none([](QObject*) { return nullptr; });
    LocationPickerModel p(none, *api, clock);
    p.start();
    ASSERT_TRUE(waitUntil([&] { return !p.isGettingLocation(); }));
    EXPECT_EQ(p.currentState(), u"failed"_s);
    EXPECT_EQ(p.errorMessage(), u"Unable to determine location"_s);
}

TEST_F(LocationPickerTest, TypingQuicklySendsOneSearchForTheLastText) {
    picker->setSelectedTab(1);
    EXPECT_EQ(picker->searchState(), u"prompt"_s);
    // Each text restarts the delay. The four steps add up to 400 ms, but "cafe" is set at 300 ms
    // and is only 100 ms old when the loop ends, so nothing has been sent. The next 200 ms bring
    // it to 300 ms and the search goes out. A delay counted from the first letter would have fired
    // inside the loop.
    for (const QString& t : {u"c"_s, u"ca"_s, u"caf"_s, u"cafe"_s}) {
        picker->setSearchText(t);
        clock.advance(100ms);
    }
    EXPECT_EQ(searches(), 0);
    clock.advance(200ms);
    ASSERT_TRUE(waitUntil([&] { return picker->searchState() == u"results"_s; }));
    EXPECT_EQ(searches(), 1);
    EXPECT_EQ(server.requestsTo("GET", u"/api/location/search"_s).front().queryValue(u"query"_s), u"cafe"_s);
    ASSERT_EQ(picker->searchResults().size(), 2u);
    EXPECT_EQ(picker->searchResults()[1].types, std::vector<QString>{u"cafe"_s});
}

TEST_F(LocationPickerTest, ErasingOrClearingCancelsThePendingSearch) {
    picker->setSearchText(u"ca"_s);
    clock.advance(100ms);
    picker->setSearchText(QString());
    // A full second is far beyond the 300 ms that suffice for a search, so a pending one would
    // have fired by now.
    clock.advance(1s);
    EXPECT_EQ(searches(), 0);
    EXPECT_EQ(picker->searchState(), u"prompt"_s);

    picker->setSearchText(u"cafe"_s);
    picker->clearSearch();
    clock.advance(1s);
    // The condition can never hold, so this simply lets the event loop run for 50 ms of real time.
    // A search sent by mistake would then reach the server before the count is read.
    waitUntil([] { return false; }, 50ms);
    EXPECT_EQ(searches(), 0);
    EXPECT_EQ(picker->searchText(), QString());
    EXPECT_EQ(picker->searchState(), u"prompt"_s);
}

// Blanks are not an empty text: three spaces start a search, whereas an empty string goes back to
// the prompt. The route trims them to nothing and finds no place, hence nothingFound.
TEST_F(LocationPickerTest, SpacesAreSearchedAsTyped) {
    picker->setSearchText(u"   "_s);
    clock.advance(300ms);
    // Both halves are needed. The count alone is already 1 while the reply is still on its way,
    // and isSearching() alone does not prove that a request was made.
    ASSERT_TRUE(waitUntil([&] { return searches() == 1 && !picker->isSearching(); }));
    EXPECT_EQ(server.requestsTo("GET", u"/api/location/search"_s).front().queryValue(u"query"_s), u"   "_s);
    EXPECT_EQ(picker->searchState(), u"nothingFound"_s);
}

TEST_F(LocationPickerTest, AChosenPlaceCarriesItsDetails) {
    // Set before anything else, because a chosen place takes its capture time from this clock. The
    // tolerance of one second below covers the 300 ms the test advances.
    clock.setNow(model::TKDate::fromUnix(1750000000));
    picker->setSearchText(u"cafe"_s);
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return picker->searchResults().size() == 2; }));
    picker->selectPlace(0);
    picker->selectPlace(0); // ignored while the first one loads
    ASSERT_TRUE(waitUntil([&] { return !chosen.empty(); }));
    // Leaves time for a second details request or a second delivery to show up, as the first
    // choice alone already ended the wait above.
    waitUntil([] { return false; }, 50ms);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(server.requestsTo("GET", u"/api/location/place/:id"_s).size(), 1);
    const auto& place = chosen[0];
    EXPECT_EQ(place.source, model::LocationSource::placePicker);
    EXPECT_EQ(place.placeId, u"p1"_s);
    EXPECT_EQ(place.name, u"Cafe One"_s);
    EXPECT_EQ(place.address, u"1 Main St"_s);
    EXPECT_EQ(place.latitude, 48.1);
    // Accuracy and altitude belong to a measured position. A place from the search must leave them
    // absent, not zero.
    EXPECT_FALSE(place.accuracy);
    EXPECT_FALSE(place.altitude);
    EXPECT_NEAR(place.capturedAt.unixSeconds(), 1750000000, 1); // the clock moved by the search's wait
}

TEST_F(LocationPickerTest, FailedDetailsShowOnTheCurrentTab) {
    picker->setSearchText(u"cafe"_s);
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return picker->searchResults().size() == 2; }));
    picker->selectPlace(1); // p2 has no details
    ASSERT_TRUE(waitUntil([&] { return !picker->errorMessage().isEmpty(); }));
    EXPECT_EQ(picker->errorMessage(), u"Could not get place details"_s);
    // The found places stay listed, so another one can be chosen, while the state of the location
    // tab turns to failed with the same message.
    EXPECT_EQ(picker->searchState(), u"results"_s);
    EXPECT_EQ(picker->currentState(), u"failed"_s);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(LocationPickerTest, AChoiceArrivingAfterCancelIsDropped) {
    // The handler blocks on the gate, which holds the details request open for as long as the test
    // likes. This route takes the place of the one from SetUp for the same path.
    auto gate = server.gate();
    server.route("GET", u"/api/location/place/:id"_s, [gate](const Request&) {
        gate->wait();
        return Response::json(
            {{"placeId", "p1"}, {"name", "n"}, {"address", "a"}, {"latitude", 1}, {"longitude", 2}});
    });
    picker->setSearchText(u"cafe"_s);
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return picker->searchResults().size() == 2; }));
    picker->selectPlace(0);
    // Without this wait cancel() could run before the request reached the server, and the test
    // would not cover a reply that comes too late.
    ASSERT_TRUE(gate->waitForWaiters(1));
    QSignalSpy closed(picker.get(), &LocationPickerModel::dismissRequested);
    picker->cancel();
    gate->open();
    // The reply is now free to arrive. The pause gives it time to do harm, and the single
    // dismissal counted below is the one from cancel().
    waitUntil([] { return false; }, 200ms);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(closed.count(), 1);
}

} // namespace
} // namespace tarvik::jobs::inputs::test
