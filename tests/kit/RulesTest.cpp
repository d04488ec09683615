/*
 * Checks the kit's rule functions by calling them directly with plain values, so no window or QML
 * engine is needed. Most tests compare results with exact expected values, many from small tables,
 * and the stripe tests also check properties that must hold for every line or scroll position. The
 * icon search and picker row tests share one small catalogue, and the rows are turned into short
 * strings so that a whole list can be compared at once.
 */
#include "kit/chrome/StripePattern.h"

#include "kit/icons/ChipRules.h"
#include "kit/pickers/PickerCatalogue.h"
#include "kit/sheet/SheetGeometry.h"
#include "kit/tiles/TileCapacity.h"
#include <cmath>

#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(TileCapacity, Rows) {
    struct Case {
        bool tall;
        double height;
        int rows;
    };
    // Zero and negative heights give no row, yet a height of 10 already gives one, though a tile
    // needs more. A second row comes later for tall tiles: 57 is enough for two low ones, while
    // tall ones have one at 48 and two at 97.
    const Case cases[] = {{false, 0, 0}, {true, -5, 0},  {false, 10, 1}, {true, 10, 1},
                          {true, 97, 2}, {false, 57, 2}, {true, 48, 1},  {false, 28, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(tileRowCapacity(c.tall, c.height), c.rows) << c.tall << " " << c.height;
}

TEST(TileCapacity, ListRows) {
    struct Case {
        bool compact;
        double height;
        int rows;
    };
    // Unlike the tiles above, a list gets no row when the height is too small for one: 22.5
    // compact and 26.5 otherwise still give 0.
    const Case cases[] = {{true, 22.5, 0}, {true, 22, 0}, {false, 26.5, 0}, {true, 63, 2},
                          {false, 75, 2},  {true, 43, 1}, {false, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(tileListRowCapacity(c.compact, c.height), c.rows) << c.compact << " " << c.height;
}

TEST(Stripes, LinesCoverTheRegionEdgeToEdge) {
    // The starts begin at minus the height, because a slanted line that starts 40 to the left of
    // the region still reaches its top left corner. They go on in steps of 16 while below the
    // width: 88 is the last, as 104 is past 100.
    EXPECT_EQ(stripeStarts(100, 40, 16), (std::vector<double>{-40, -24, -8, 8, 24, 40, 56, 72, 88}));
    // A spacing of zero or less gives no lines; stepping by it would never reach the far edge.
    EXPECT_TRUE(stripeStarts(100, 40, 0).empty());
    EXPECT_TRUE(stripeStarts(100, 40, -3).empty());
}

TEST(Stripes, SegmentsCoverOnlyThePartAskedFor) {
    // The whole of a 100 x 40 region: the nine lines X + Y = 0, 16, ..., 128, the first a point.
    const auto whole = stripeSegments(100, 40, QRectF(0, 0, 100, 40), 16);
    // Nine lines meet the region, but X + Y = 0 touches only the corner and has no length, so
    // eight segments are left.
    ASSERT_EQ(whole.size(), 8u);
    EXPECT_EQ(whole.front(), QLineF(0, 16, 16, 0));
    // The last line is X + Y = 128: it enters at the bottom, 88 + 40, and is cut at the right
    // edge, 100 + 28.
    EXPECT_EQ(whole.back(), QLineF(88, 40, 100, 28));
    // A band of a very tall region: only the lines that cross it, clipped to it.
    const QRectF band(0, 500000, 800, 600);
    const auto part = stripeSegments(800, 1000000, band, 16);
    EXPECT_LE(part.size(), size_t((800 + 600) / 16 + 1));
    for (const QLineF& l : part) {
        // The margin of 0.01 allows for rounding where a line is clipped at the band's edge.
        EXPECT_TRUE(band.adjusted(-0.01, -0.01, 0.01, 0.01).contains(l.p1()));
        EXPECT_TRUE(band.adjusted(-0.01, -0.01, 0.01, 0.01).contains(l.p2()));
        // Clipped or not, a segment stays on a line whose X + Y, measured from the region's
        // corner, is a multiple of 16.
        EXPECT_NEAR(std::fmod(l.x1() + l.y1(), 16.0), 0.0, 1e-6);
    }
    EXPECT_TRUE(stripeSegments(800, 1000, QRectF(0, 0, 800, 1000), 0).empty());
    // This part lies to the right of the region, which ends at 800, so there is nothing to draw.
    EXPECT_TRUE(stripeSegments(800, 1000, QRectF(900, 0, 10, 10), 16).empty());
}

// Wherever the window is on a tall region, the band has one height, starts a whole number of steps
// from the top, stays inside the region and holds what is shown: a scroll moves it and never asks
// for a new picture, at the region's top and bottom edges too.
TEST(Stripes, TheBandKeepsItsHeightWhereverTheWindowIs) {
    // The height is no multiple of the spacing, so the bottom edge does not fall on a step.
    const QRectF region(0, 0, 863, 100003.5);
    const double window = 640;
    const double spacing = 16;
    // The checks below leave one possible height. At the bottom the band must end at 100003.5 and
    // still start on a multiple of 16, and between 1904 and 1920 only 1907.5 does so: 100003.5 -
    // 1907.5 = 98096 = 16 * 6131.
    const double height = stripeBand(region, QRectF(0, 50000, 863, window), window, spacing).height();
    EXPECT_GT(height, 3 * window - spacing);
    EXPECT_LE(height, 3 * window);
    // The top, just below it, the middle, a half pixel, near the bottom, the bottom, a sliver shown.
    for (double top : {0.0, 1.0, 639.0, 641.0, 50000.0, 50000.5, 98900.0, 99363.5, 100003.5 - 20}) {
        // Near the bottom the window reaches past the region, so the shown part is cut to it: the
        // last position shows only 20 of the 640.
        const QRectF shown = QRectF(0, top, 863, window).intersected(region);
        const QRectF band = stripeBand(region, shown, window, spacing);
        EXPECT_EQ(band.height(), height) << "at " << top;
        EXPECT_EQ(band.x(), 0) << "at " << top;
        EXPECT_EQ(band.width(), 863) << "at " << top;
        // A start on a whole step keeps the lines in the same place on the region when the band
        // moves.
        EXPECT_EQ(std::fmod(band.top(), spacing), 0) << "at " << top;
        EXPECT_TRUE(region.contains(band)) << "at " << top;
        EXPECT_TRUE(band.contains(shown)) << "at " << top;
    }
    // A region no taller than the band is covered whole; without lines the band is the shown part.
    EXPECT_EQ(stripeBand(QRectF(0, 0, 800, 1500), QRectF(0, 700, 800, 640), window, spacing),
              QRectF(0, 0, 800, 1500));
    // With no spacing there is no step to round to: the band is the shown part with one window
    // above and one below, from 50000 - 640 = 49360 and 3 * 640 = 1920 high.
    EXPECT_EQ(stripeBand(region, QRectF(0, 50000, 863, window), window, 0),
              QRectF(0, 49360, 863, 3 * window));
}

TEST(SheetGeometry, PanelRects) {
    const QRectF wide(0, 0, 1000, 700);
    // With the flag set the panel sits against the right edge: 580 + 420 = 1000, and 740 + 460 =
    // 1200 in the wider area.
    EXPECT_EQ(sheetPanelRect(wide, true, 0), QRectF(580, 0, 420, 700));
    EXPECT_EQ(sheetPanelRect(QRectF(0, 0, 1200, 700), true, 0), QRectF(740, 0, 460, 700));
    // Without the flag the last argument is the width kept free on the right. Here 500 - 300 would
    // leave 200, but the panel gets no narrower than 320; in the wide area 1000 - 300 = 700 is
    // used as it is.
    EXPECT_EQ(sheetPanelRect(QRectF(0, 0, 500, 700), false, 300), QRectF(0, 0, 320, 700));
    EXPECT_EQ(sheetPanelRect(wide, false, 300), QRectF(0, 0, 700, 700));
    EXPECT_EQ(sheetPanelRect(wide, false, 0), wide);
}

TEST(SheetGeometry, EntryPose) {
    const QPointF c(500, 400);
    // Without a source rectangle the sheet starts at its own centre, only slightly smaller than
    // full size.
    auto none = sheetEntryTransform(std::nullopt, 900, c);
    EXPECT_DOUBLE_EQ(none.scale, 0.97);
    EXPECT_EQ(none.centre, c);
    auto narrow = sheetEntryTransform(QRectF(10, 20, 30, 30), 900, c);
    // The scale is the source's width over the sheet's, but 30 / 900 is about 0.03 and is raised
    // to 0.05. The centre is that of the source, 10 + 15 and 20 + 15.
    EXPECT_DOUBLE_EQ(narrow.scale, 0.05);
    EXPECT_EQ(narrow.centre, QPointF(25, 35));
    EXPECT_DOUBLE_EQ(sheetEntryTransform(QRectF(0, 0, 450, 100), 900, c).scale, 0.5);
    // A sheet width of zero cannot be divided by, so the scale falls back to the one used without
    // a source.
    EXPECT_DOUBLE_EQ(sheetEntryTransform(QRectF(0, 0, 450, 100), 0, c).scale, 0.97);
}

TEST(ChipRules, ProviderLogoAddress) {
    const QString server = u"https://ws.example"_s;
    // A full address is taken as it is and the server's is not used; a path that starts with "/"
    // is put behind the server's address.
    EXPECT_EQ(providerLogoURL(u"https://cdn.example/a.png"_s, server), QUrl(u"https://cdn.example/a.png"_s));
    EXPECT_EQ(providerLogoURL(u"/logos/a.png"_s, server), QUrl(u"https://ws.example/logos/a.png"_s));
    // a base address ending in "/" gives a double slash, used as it is
    EXPECT_EQ(providerLogoURL(u"/logos/a.png"_s, u"https://ws.example/"_s)->toString(),
              u"https://ws.example//logos/a.png"_s);
    EXPECT_FALSE(providerLogoURL(std::nullopt, server));
    EXPECT_FALSE(providerLogoURL(u"logo.png"_s, QString()));
}

TEST(ChipRules, TintSubstitutesTheAccentOnlyForDarkSixDigitColoursOnDarkTiles) {
    struct Case {
        std::optional<QString> color;
        IconTileStyle style;
        bool accent;
    };
    // Only six hex digits count as a colour here, with or without "#": three or eight digits never
    // bring in the accent. "+1A1A1" has six characters too, but its sign is no hex digit, even
    // though number parsers often accept one. 3FB950 is a valid colour that is not dark enough.
    const Case cases[] = {
        {u"#1A1A1A"_s, IconTileStyle::MonoDark, true},   {u"#1A1A1A"_s, IconTileStyle::Paper, false},
        {u"1A1A1A"_s, IconTileStyle::Hairline, true},    {u"000"_s, IconTileStyle::MonoDark, false},
        {u"FF000000"_s, IconTileStyle::MonoDark, false}, {std::nullopt, IconTileStyle::MonoDark, false},
        {u"3FB950"_s, IconTileStyle::MonoDark, false},   {u"+1A1A1"_s, IconTileStyle::MonoDark, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chipTint(c.color, c.style).useAccent, c.accent)
            << c.color.value_or(u"<none>"_s).toStdString();
    // A missing colour gives this grey, not the accent.
    EXPECT_EQ(chipTint(std::nullopt, IconTileStyle::MonoDark).hex, u"8B949E"_s);
    // The channels are 139, 148 and 158; their plain average over 255 is about 0.58.
    EXPECT_NEAR(*sixDigitBrightness(u"8B949E"_s), 0.58, 0.01);
}

TEST(ChipRules, LogoPersonAndStatusDot) {
    // The image_url entry is a number and not text, so it is passed over and logo_url is used.
    QVariantMap fields{{u"image_url"_s, 42}, {u"logo_url"_s, u"https://x.example/l.png"_s}};
    EXPECT_EQ(chipLogoURL(fields), QUrl(u"https://x.example/l.png"_s));
    EXPECT_FALSE(chipLogoURL(QVariantMap{}));
    EXPECT_FALSE(chipLogoURL(std::nullopt));

    // Either the asset type or the symbol name is enough to make a person, and with neither there
    // is none.
    EXPECT_TRUE(chipIsPerson(u"acme/member"_s, u"folder"_s));
    EXPECT_TRUE(chipIsPerson(u"acme/file"_s, u"person.2"_s));
    EXPECT_FALSE(chipIsPerson(u"acme/file"_s, u"folder"_s));
    EXPECT_FALSE(chipIsPerson(std::nullopt, std::nullopt));

    // Upper and lower case in the status make no difference. A dot needs both a known status and a
    // type that shows one: "pending" gives none for an account, and neither does "healthy" for a
    // bucket.
    EXPECT_EQ(chipStatusDotHex(u"aws/account"_s, u"Healthy"_s), u"3FB950"_s);
    EXPECT_EQ(chipStatusDotHex(u"aws/account"_s, u"expired"_s), u"FF9500"_s);
    EXPECT_EQ(chipStatusDotHex(u"aws/account"_s, u"DOWN"_s), u"F85149"_s);
    EXPECT_FALSE(chipStatusDotHex(u"aws/account"_s, u"pending"_s));
    EXPECT_FALSE(chipStatusDotHex(u"aws/bucket"_s, u"healthy"_s));
    EXPECT_FALSE(chipStatusDotHex(u"aws/account"_s, std::nullopt));
    EXPECT_EQ(statusColorHex(u"Building"_s), u"FF9500"_s);
    // Where the dot is left out for an unknown status, this function answers with the grey.
    EXPECT_EQ(statusColorHex(u"whatever"_s), u"8B949E"_s);
}

// The ids are new on every call, so a test that compares ids has to keep one result. "doc.text" is
// in two categories on purpose, and "Work Tools" is the only name with a space; the search tests
// count on both.
std::vector<PickerCategory> catalogue() {
    return {{QUuid::createUuid(), u"Work Tools"_s, {u"hammer"_s, u"doc.text"_s, u"folder"_s}},
            {QUuid::createUuid(), u"Home"_s, {u"house"_s, u"doc.text"_s}},
            {QUuid::createUuid(), u"Weather"_s, {u"snowflake"_s, u"cloud.fill"_s}}};
}

TEST(IconSearch, FiltersBySymbolOrCategoryName) {
    const auto all = catalogue();
    EXPECT_EQ(filterCategories(all, QString()).size(), 3u);
    // upper case finds what lower case finds
    EXPECT_EQ(searchResults(all, u"DOC"_s), searchResults(all, u"doc"_s));
    // a name found in two categories is listed twice
    EXPECT_EQ(searchResults(all, u"doc"_s), (std::vector<QString>{u"doc.text"_s, u"doc.text"_s}));
    // the category's name keeps all its symbols
    EXPECT_EQ(searchResults(all, u"weath"_s), (std::vector<QString>{u"snowflake"_s, u"cloud.fill"_s}));
    // a single space: only the category with a space in its name
    EXPECT_EQ(searchResults(all, u" "_s), (std::vector<QString>{u"hammer"_s, u"doc.text"_s, u"folder"_s}));
    EXPECT_TRUE(searchResults(all, u"zzz"_s).empty());
    // An empty search has no results, though filterCategories above keeps all three categories for
    // it.
    EXPECT_TRUE(searchResults(all, QString()).empty());
    // filtered groups are new groups
    const auto kept = filterCategories(all, u"house"_s);
    ASSERT_EQ(kept.size(), 1u);
    // The group kept is Home, the second of the catalogue, with the same name but an id of its
    // own.
    EXPECT_NE(kept[0].id, all[1].id);
    EXPECT_EQ(kept[0].name, u"Home"_s);
}

// The picker's rows, written one to a line ("title Home", "tiles house doc.text").
std::vector<QString> describe(const std::vector<PickerRow>& rows) {
    std::vector<QString> out;
    for (const auto& row : rows) {
        // The kind decides which field of a row is read: text for a title, count for a count,
        // names for tiles. Ids are left out, so rows from two calls of catalogue() can be
        // compared.
        switch (row.kind) {
        case PickerRow::Kind::tileStyle:
            out.push_back(u"styles"_s);
            break;
        case PickerRow::Kind::title:
            out.push_back(u"title "_s + row.text);
            break;
        case PickerRow::Kind::count:
            out.push_back(u"count "_s + QString::number(row.count));
            break;
        case PickerRow::Kind::tiles:
            out.push_back(u"tiles "_s + QStringList(row.names.begin(), row.names.end()).join(u' '));
            break;
        case PickerRow::Kind::noResults:
            out.push_back(u"none"_s);
            break;
        }
    }
    return out;
}

TEST(IconPickerRows, SectionsInCatalogueOrderOrOneFlatSearchGrid) {
    struct Case {
        const char* what;
        QString search;
        bool styles;
        std::vector<QString> rows;
    };
    // In the catalogue a section never shares a row with the next, so "folder" stands alone. The
    // search for "l" finds five: "Work Tools" matches by its name and brings its three symbols,
    // and snowflake and cloud.fill match themselves. They run on in one grid, so "folder" now sits
    // beside "snowflake".
    const std::vector<Case> cases{
        {"catalogue, two to a row, styles first",
         QString(),
         true,
         {u"styles"_s, u"title Work Tools"_s, u"tiles hammer doc.text"_s, u"tiles folder"_s, u"title Home"_s,
          u"tiles house doc.text"_s, u"title Weather"_s, u"tiles snowflake cloud.fill"_s}},
        {"no styles offered",
         QString(),
         false,
         {u"title Work Tools"_s, u"tiles hammer doc.text"_s, u"tiles folder"_s, u"title Home"_s,
          u"tiles house doc.text"_s, u"title Weather"_s, u"tiles snowflake cloud.fill"_s}},
        {"a search: its count, then its hits in one grid across categories, no styles",
         u"l"_s,
         true,
         {u"count 5"_s, u"tiles hammer doc.text"_s, u"tiles folder snowflake"_s, u"tiles cloud.fill"_s}},
        {"a name kept in two categories is counted twice",
         u"doc"_s,
         false,
         {u"count 2"_s, u"tiles doc.text doc.text"_s}},
        {"a search without hits", u"zzz"_s, true, {u"none"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(pickerRows(catalogue(), c.search, c.styles, 2)), c.rows) << c.what;
    // An empty catalogue gives no rows at all without a search, but with one the row for no
    // results still appears.
    EXPECT_TRUE(pickerRows({}, QString(), false).empty());
    EXPECT_EQ(describe(pickerRows({}, u"a"_s, false)), std::vector<QString>{u"none"_s});
}

TEST(TintPalettes, FourPalettesOfSix) {
    const auto& p = tintPalettes();
    // An assertion and not an expectation, since the lines below index up to the fourth palette.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].name, u"Vibrant"_s);
    EXPECT_EQ(p[3].name, u"Deep"_s);
    for (const auto& palette : p)
        EXPECT_EQ(palette.colors.size(), 6u);
    EXPECT_EQ(p[1].colors[0], u"26DE81"_s);
}

} // namespace
} // namespace tarvik::kit
