/*
 * Checks the facts a tile shows about its cell: title, subtitle, count, badges, size limits,
 * header and tap behaviour, and the kind of tile. Cells are parsed from JSON, with withPayload
 * wrapping a widget payload for tests that need nothing else. The smaller functions take the cell
 * alone, while contentTileLook and tileKind also take the tile size, and contentTileLook adds the
 * row height and spacing. Each cell is named "Cell", which several cases rely on when a title
 * repeats the name.
 */
#include "scene/grid/TileFacts.h"
#include "scene/grid/GridGeometry.h"
#include "widgets/renderer/WidgetAsset.h"

#include <gtest/gtest.h>

using namespace tarvik::scene::grid;
using tarvik::model::Asset;
using tarvik::model::WidgetSize;
using namespace Qt::Literals::StringLiterals;

namespace {

// A cell read from the members of its JSON object, as the server sends it.
Asset cell(const std::string& members) {
    // The members are added after a comma, so callers pass them without a leading one; an empty
    // string leaves a cell with no type, icon or payload.
    const std::string json = R"({"id": "a1", "name": "Cell", "createdAt": "2026-01-01T00:00:00.000Z")" +
                             (members.empty() ? std::string() : ", " + members) + "}";
    const auto handle =
        tarvik::widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    EXPECT_TRUE(handle.valid()) << json;
    return handle.valid() ? *handle.asset() : Asset{};
}

Asset withPayload(const std::string& payload) {
    return cell(R"("widgetData": )" + payload);
}

// An unset expectation means the function must return no value, which differs from expecting an
// empty text.
struct TextCase {
    const char* payload;
    std::optional<const char*> expected;
};

TEST(TileFacts, SubtitleByKind) {
    // One sheet is not worth a subtitle, three are. A list or plan titled like the cell gives
    // none, but key_value repeats the title regardless. Kanban adds up the stated counts, 4 + 1 =
    // 5, and not the items, which are empty here; a sum of 0 gives none. An empty video author
    // falls back to the title, yet an empty document subtitle is returned as it is.
    const TextCase cases[] = {
        {R"({"type": "table", "headers": ["A"], "rows": [], "sheet_names": ["One"]})", std::nullopt},
        {R"({"type": "table", "headers": ["A"], "rows": [], "sheet_names": ["One", "Two", "Three"]})",
         "3 sheets"},
        {R"({"type": "list", "items": [], "title": "Cell"})", std::nullopt},
        {R"({"type": "list", "items": [], "title": "Open tasks"})", "Open tasks"},
        {R"({"type": "key_value", "pairs": [], "title": "Cell"})", "Cell"},
        {R"({"type": "video", "url": "https://e.org/v", "author": "", "title": "Talk"})", "Talk"},
        {R"({"type": "video", "url": "https://e.org/v", "author": "Ada", "title": "Talk"})", "Ada"},
        {R"({"type": "kanban", "columns": [{"key": "a", "label": "A", "count": 0, "items": []},
                                            {"key": "b", "label": "B", "count": 0, "items": []}]})",
         std::nullopt},
        {R"({"type": "kanban", "columns": [{"key": "a", "label": "A", "count": 4, "items": []},
                                            {"key": "b", "label": "B", "count": 1, "items": []}]})",
         "5 across 2 columns"},
        {R"({"type": "kanban", "columns": [{"key": "a", "label": "A", "count": 1, "items": []}]})",
         "1 across 1 columns"},
        {R"({"type": "document", "title": "T", "content": "x", "subtitle": ""})", ""},
        {R"({"type": "plan", "title": "Cell", "steps": []})", std::nullopt},
        {R"({"type": "status", "state": "live", "message": "ok"})", std::nullopt},
    };
    for (const TextCase& c : cases) {
        const auto subtitle = tileSubtitle(withPayload(c.payload));
        if (c.expected)
            EXPECT_EQ(subtitle, QString::fromUtf8(*c.expected)) << c.payload;
        else
            EXPECT_EQ(subtitle, std::nullopt) << c.payload;
    }
    // A cell with no payload at all has no subtitle.
    EXPECT_EQ(tileSubtitle(cell("")), std::nullopt);
}

TEST(TileFacts, CountSummaryCountsZeroToo) {
    // Zero is a count like any other, unlike in the kanban subtitle. Chart points are added over
    // all series, 2 + 1 = 3, and a metric has nothing to count.
    const TextCase cases[] = {
        {R"({"type": "map", "pins": []})", "0 places"},
        {R"({"type": "map", "pins": [{"lat": 1, "lng": 2}]})", "1 places"},
        {R"({"type": "calendar", "events": [{}, {}]})", "2 events"},
        {R"({"type": "chart", "chartType": "line", "series": [
              {"label": "a", "dataPoints": [{"x": 0, "y": 1}, {"x": 1, "y": 2}]},
              {"label": "b", "dataPoints": [{"x": 0, "y": 3}]}]})",
         "3 points"},
        {R"({"type": "metric", "value": "1", "label": "L"})", std::nullopt},
    };
    for (const TextCase& c : cases) {
        const auto summary = tileCountSummary(withPayload(c.payload));
        if (c.expected)
            EXPECT_EQ(summary, QString::fromUtf8(*c.expected)) << c.payload;
        else
            EXPECT_EQ(summary, std::nullopt) << c.payload;
    }
}

TEST(TileFacts, BadgesByKind) {
    struct Case {
        const char* payload;
        QStringList texts;
        QStringList colours;
        QStringList icons;
    };
    // A filled badges array wins over the single badge, and an empty one gives way to it. The
    // status text is put in lower case. A metric needs a trendValue to have a badge, and the
    // capitalised "Down" gets the neutral grey without an arrow. A plan shows completed steps over
    // all steps, so one of two reads 1/2 and an empty plan 0/0.
    const Case cases[] = {
        {R"({"type": "list", "items": [], "badges": [], "badge": {"text": "3 new"}})",
         {u"3 new"_s},
         {u""_s},
         {u""_s}},
        {R"({"type": "list", "items": [], "badges": [{"text": "a"}, {"text": "b"}], "badge": {"text": "c"}})",
         {u"a"_s, u"b"_s},
         {u""_s, u""_s},
         {u""_s, u""_s}},
        {R"({"type": "status", "state": "Running", "message": "ok"})",
         {u"running"_s},
         {u"3FB950"_s},
         {u""_s}},
        {R"({"type": "metric", "value": "1", "label": "L", "trend": "up"})", {}, {}, {}},
        {R"({"type": "metric", "value": "1", "label": "L", "trend": "up", "trendValue": "+4%"})",
         {u"+4%"_s},
         {u"3FB950"_s},
         {u"arrow.up.right"_s}},
        {R"({"type": "metric", "value": "1", "label": "L", "trend": "Down", "trendValue": "-4%"})",
         {u"-4%"_s},
         {u"8B949E"_s},
         {u""_s}},
        {R"({"type": "plan", "title": "P", "steps": []})", {u"0/0"_s}, {u"8B949E"_s}, {u""_s}},
        {R"({"type": "plan", "title": "P", "steps": [{"id": "1", "label": "a", "status": "completed"},
                                                    {"id": "2", "label": "b", "status": "pending"}]})",
         {u"1/2"_s},
         {u"8B949E"_s},
         {u""_s}},
    };
    for (const Case& c : cases) {
        QStringList texts, colours, icons;
        for (const auto& b : tileBadges(withPayload(c.payload))) {
            texts.append(b.text);
            // Absent colours and icons are flattened to empty strings, so an empty entry in the
            // table stands for either.
            colours.append(b.color.value_or(QString()));
            icons.append(b.icon.value_or(QString()));
        }
        EXPECT_EQ(texts, c.texts) << c.payload;
        EXPECT_EQ(colours, c.colours) << c.payload;
        EXPECT_EQ(icons, c.icons) << c.payload;
    }
}

TEST(TileFacts, TitleBlock) {
    const TileTitle widget = tileTitle(cell(R"("type": "tarvik/widget")"));
    EXPECT_FALSE(widget.showsIcon);
    EXPECT_TRUE(tileTitle(cell("")).showsIcon);

    // An empty payload title falls back to the cell's name; a filled one replaces that name.
    EXPECT_EQ(tileTitle(withPayload(R"({"type": "document", "title": "", "content": "x"})")).title,
              u"Cell"_s);
    EXPECT_EQ(tileTitle(withPayload(R"({"type": "document", "title": "Notes", "content": "x"})")).title,
              u"Notes"_s);

    // Without an icon of its own, a person gets the person symbol. In the next cell the icon alone
    // makes it person-like, and that icon is kept as the symbol.
    const TileTitle person =
        tileTitle(cell(R"("type": "hr/user", "fields": {"image_url": "https://e.org/ada.png"})"));
    EXPECT_TRUE(person.personLike);
    EXPECT_EQ(person.avatarURL, QUrl(u"https://e.org/ada.png"_s));
    EXPECT_EQ(person.symbol, u"person.crop.circle"_s);

    const TileTitle byIcon =
        tileTitle(cell(R"("icon": "person.2", "fields": {"image_url": "https://e.org/a.png"})"));
    EXPECT_TRUE(byIcon.avatarURL);
    EXPECT_EQ(byIcon.symbol, u"person.2"_s);

    // An avatar takes two things: a person-like cell and an image_url that is a string. The number
    // 42 fails the second, the deal with a proper URL fails the first.
    EXPECT_FALSE(tileTitle(cell(R"("type": "hr/user", "fields": {"image_url": 42})")).avatarURL);
    EXPECT_FALSE(
        tileTitle(cell(R"("type": "crm/deal", "fields": {"image_url": "https://e.org/a.png"})")).avatarURL);

    const TileTitle plain = tileTitle(cell(""));
    EXPECT_EQ(plain.tintHex, u"8B949E"_s);
    EXPECT_EQ(plain.symbol, u"doc"_s);
}

// The limits of the size presets, with a header shown.
TEST(TileFacts, LimitsFollowTheTileHeight) {
    struct Case {
        const char* config;
        WidgetSize size;
        const char* type;
        double tileHeight;
        int list, table, plan, blocks;
    };
    const Case cases[] = {
        {R"({"widgetSize": 4, "widgetRows": 1})", WidgetSize::row, "x/y", 96, 1, 1, 0, 7},
        {R"({"widgetSize": 2, "widgetRows": 2})", WidgetSize::small, "x/y", 200, 5, 6, 2, 20},
        {R"({"widgetSize": 2, "widgetRows": 2})", WidgetSize::small, "tarvik/todolist", 200, 3, 6, 2, 20},
        {R"({"widgetSize": 4, "widgetRows": 2})", WidgetSize::medium, "x/y", 200, 3, 4, 2, 20},
        {R"({"widgetSize": 4, "widgetRows": 4})", WidgetSize::large, "x/y", 408, 7, 13, 7, 46},
        {R"({"widgetSize": 8, "widgetRows": 4})", WidgetSize::xlarge, "x/y", 408, 7, 13, 7, 46},
        // Rows past any grid are bounded as the grid bounds them, never wrapped to negative.
        {R"({"widgetSize": 2147483648, "widgetRows": 2147483648})", WidgetSize::xlarge, "x/y",
         (1 << 20) * 96.0 + ((1 << 20) - 1) * 8.0, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        const Asset a = cell(std::string(R"("viewConfig": )") + c.config + R"(, "type": ")" + c.type + "\"");
        // The height follows the configured rows and not the size preset: the two xlarge cases
        // pass the same size and differ in height.
        const ContentTileLook l = contentTileLook(a, c.size, kRowUnitHeight, kGridSpacing);
        EXPECT_EQ(l.tileHeight, c.tileHeight) << c.config;
        // A limit of -1 marks the oversized case. Its rows, 2147483648, are one more than a 32-bit
        // int can hold and are cut to 2^20, so the test asks only that the results stay positive.
        if (c.list < 0) {
            EXPECT_GT(l.maxVisibleListItems, 0) << c.config;
            EXPECT_GT(l.cols, 0) << c.config;
            continue;
        }
        EXPECT_EQ(l.maxVisibleListItems, c.list) << c.config << " " << c.type;
        EXPECT_EQ(l.maxVisibleTableRows, c.table) << c.config;
        EXPECT_EQ(l.maxVisiblePlanSteps, c.plan) << c.config;
        EXPECT_EQ(l.maxVisibleDocumentBlocks, c.blocks) << c.config << " " << c.type;
    }
}

TEST(TileFacts, HeaderMenusAndTaps) {
    // The size is passed next to the members, so a cell without a view configuration can still be
    // looked at as a large or medium tile.
    const auto look = [](const std::string& members, WidgetSize size) {
        return contentTileLook(cell(members), size, kRowUnitHeight, kGridSpacing);
    };
    // A note hides its header, floats its menu and leaves room for it.
    const ContentTileLook note = look(
        R"("type": "tarvik/note", "widgetData": {"type": "document", "title": "N", "content": "text"},
           "viewConfig": {"widgetSize": 4, "widgetRows": 2})",
        WidgetSize::medium);
    EXPECT_TRUE(note.headerHidden);
    EXPECT_TRUE(note.floatingMenu);
    EXPECT_EQ(note.rendererTrailing, 30);
    // The hidden header frees height for text: 27 blocks, against 20 for a tile of the same 200
    // with its header shown.
    EXPECT_EQ(note.maxVisibleDocumentBlocks, 27);

    // A small tile shows its header but floats its menu.
    const ContentTileLook small =
        look(R"("viewConfig": {"widgetSize": 2, "widgetRows": 2})", WidgetSize::small);
    EXPECT_FALSE(small.headerHidden);
    EXPECT_TRUE(small.floatingMenu);
    // The menu sits in one place only, so a small tile that floats it has none in the visible
    // header.
    EXPECT_FALSE(small.showsHeaderMenu);

    // hideTitle false shows the header of a self-titled web view; absent hides it.
    const std::string web = R"("widgetData": {"type": "web", "url": "https://e.org"})";
    // hideTitle has three states here: without it the kind of payload decides, and an explicit
    // false overrides that decision.
    EXPECT_TRUE(look(web, WidgetSize::large).headerHidden);
    EXPECT_FALSE(look(web + R"(, "viewConfig": {"widgetSize": 4, "widgetRows": 4, "hideTitle": false})",
                      WidgetSize::large)
                     .headerHidden);

    // Taps: an interactive web view and a browser keep their taps; only the former is interactive.
    const ContentTileLook interactive =
        look(web + R"(, "viewConfig": {"widgetSize": 4, "widgetRows": 4, "interactive": true})",
             WidgetSize::large);
    EXPECT_TRUE(interactive.tapPassThrough);
    EXPECT_TRUE(interactive.webviewInteractive);
    EXPECT_EQ(interactive.rendererInset, 0);
    const ContentTileLook browser =
        look(R"("widgetData": {"type": "web", "url": "https://e.org", "browser": true})", WidgetSize::large);
    EXPECT_TRUE(browser.tapPassThrough);
    // A browser handles its own taps without the interactive setting, so the two flags must be
    // read separately.
    EXPECT_FALSE(browser.webviewInteractive);

    // Tables draw no divider and are not inset; medium tiles have no subtitle.
    const ContentTileLook table =
        look(R"("widgetData": {"type": "table", "headers": ["A"], "rows": []})", WidgetSize::medium);
    EXPECT_FALSE(table.headerDivider);
    EXPECT_EQ(table.rendererInset, 0);
    EXPECT_FALSE(table.showsSubtitle);
}

TEST(TileFacts, TileKinds) {
    // The type is weighed before the size: a scene is a linked scene even as an icon and expands
    // when large, and a runner stays a runner. The size separates icon from content only for a
    // cell without a special type.
    EXPECT_EQ(tileKind(cell(R"("type": "tarvik/scene")"), WidgetSize::icon), TileKind::linkedScene);
    EXPECT_EQ(tileKind(cell(R"("type": "tarvik/scene")"), WidgetSize::large), TileKind::linkedSceneExpanded);
    EXPECT_EQ(tileKind(cell(R"("type": "tarvik/runner")"), WidgetSize::large), TileKind::runner);
    EXPECT_EQ(tileKind(cell(""), WidgetSize::icon), TileKind::icon);
    EXPECT_EQ(tileKind(cell(""), WidgetSize::row), TileKind::content);
}

TEST(TileFacts, LinkedSceneCard) {
    // The description is compared with the name after trimming and without regard to case, so "
    // cell" with a line break repeats "Cell" and is dropped.
    const LinkedSceneLook same = linkedSceneLook(cell(R"("description": "  cell\n")"));
    EXPECT_FALSE(same.description);
    // A linked scene falls back to the cube symbol, where an ordinary tile falls back to doc.
    EXPECT_EQ(same.symbol, u"cube"_s);
    EXPECT_EQ(same.tintHex, u"8B949E"_s);
    const LinkedSceneLook described = linkedSceneLook(cell(
        R"("description": "Quarterly numbers", "widgetData": {"type": "key_value", "pairs": [
              {"key": "Revenue", "value": "12"}, {"key": "Costs", "value": "7"}]})"));
    EXPECT_EQ(described.description, u"Quarterly numbers"_s);
    // Stops the test on a wrong count, because the lines below index into the list. The pairs keep
    // their payload order.
    ASSERT_EQ(described.metrics.size(), 2u);
    EXPECT_EQ(described.metrics[0].key, u"Revenue"_s);
    EXPECT_EQ(described.metrics[1].value, u"7"_s);
}

} // namespace
