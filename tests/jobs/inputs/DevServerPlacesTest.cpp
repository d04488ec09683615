// The location picker against the seeded development server, as a person running the program
// meets it: a search finds its places and a chosen one comes with its details.

#include "api/DevServerFixture.h"

#include "device/location/LocationService.h"
#include "jobs/inputs/LocationPickerModel.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

namespace tarvik::jobs::inputs::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

class DevServerPlaces : public api::test::DevServerFixture {};

TEST_F(DevServerPlaces, SearchAndChooseAPlace) {
    device::LocationService location([](QObject*) { return nullptr; });
    LocationPickerModel picker(location, *service, clock);
    std::vector<model::LocationAttachment> chosen;
    picker.onSelect = [&](const model::LocationAttachment& l) { chosen.push_back(l); };
    picker.setSelectedTab(1);
    picker.setSearchText(u"COFFEE"_s);
    clock.advance(300ms);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return picker.searchState() == u"results"_s; }));
    ASSERT_EQ(picker.searchResults().size(), 2u);
    EXPECT_EQ(picker.searchResults()[0].name, u"Blue Door Coffee"_s);
    picker.selectPlace(0);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !chosen.empty(); }));
    EXPECT_EQ(chosen[0].placeId, u"place-harbour-coffee"_s);
    EXPECT_EQ(chosen[0].address, u"14 Harbour Street, Leith"_s);

    picker.setSearchText(u"nowhere at all"_s);
    clock.advance(300ms);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return picker.searchState() == u"nothingFound"_s; }));
}

} // namespace
} // namespace tarvik::jobs::inputs::test
