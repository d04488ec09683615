/*
 * Checks the entries a cell's context menu offers, from the whole list down to its size, layer,
 * transfer and translation parts. Assets are parsed from small JSON snippets, put into a
 * WidgetMenuInput with a surface and a list of offered actions, and turned into entries by
 * widgetMenuEntries. The tests mostly flatten the result to titles and compare order and grouping
 * as text, then look at single entries for icons, actions and values. The helpers behind the parts
 * are also called directly, and WidgetMenuKey equality is tested on its own.
 */
#include "cells/menu/WidgetMenu.h"

#include "widgets/renderer/WidgetAsset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarvik;
using namespace tarvik::cells;
using model::Asset;
using Surface = WidgetMenuInput::Surface;
using namespace Qt::Literals::StringLiterals;

namespace {} // namespace

// GoogleTest finds PrintTo through the argument's namespace, so the overload must sit where Qt
// declares its types. The macros open that namespace if Qt was built with one and expand to
// nothing otherwise.
QT_BEGIN_NAMESPACE
// Readable failures: a list of titles as one line.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '"' << list.join(u" | "_s).toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Takes further JSON members without braces or a leading comma, and adds the comma only if there
// are some. A snippet that fails to parse records a failure and yields a default Asset, because a
// fatal assertion can't be used in a function that returns a value.
Asset cell(const std::string& members) {
    const std::string json = R"({"id": "a1", "name": "Cell", "createdAt": "2026-01-01T00:00:00.000Z")" +
                             (members.empty() ? std::string() : ", " + members) + "}";
    const auto handle = widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    EXPECT_TRUE(handle.valid()) << json;
    return handle.valid() ? *handle.asset() : Asset{};
}

// The entries' titles in order, "--" for a separator, a section or submenu as "[title: a, b]".
QStringList titles(const std::vector<WidgetMenuEntry>& entries) {
    QStringList out;
    for (const auto& e : entries) {
        // Groups recurse, so their children are written by the same rules. A submenu opens with a
        // brace and a section with a bracket, but both close with a bracket: "{Copy to Scene: --,
        // Other World…]". The expected strings below rely on this.
        if (e.kind == WidgetMenuEntry::Kind::separator)
            out << u"--"_s;
        else if (e.kind == WidgetMenuEntry::Kind::section || e.kind == WidgetMenuEntry::Kind::submenu)
            out << (e.kind == WidgetMenuEntry::Kind::submenu ? u"{"_s : u"["_s) + e.title + u": "_s +
                       titles(e.children).join(u", "_s) + u"]"_s;
        else
            out << e.title;
    }
    return out;
}

// The detail text is the same for every destination, so a test can see which kinds let it through.
// An absent value stands for a destination that carries no layer value.
model::SceneLayerDestination destination(std::optional<QString> value, QString label,
                                         QString kind = u"custom"_s) {
    return {std::move(value), std::move(label), u"Detail"_s, std::move(kind)};
}

} // namespace

TEST(WidgetMenu, EntriesBySurface) {
    struct Case {
        const char* name;
        std::string members;
        Surface surface;
        QStringList offered;
        QStringList expected;
    };
    // Rows that offer all of these leave the surface and the cell as the only filters. The table
    // on the sheet, for example, gets no sizes or moves although setSize and moveToEdge are
    // offered.
    const QStringList all{u"editAsset"_s,      u"deleteAsset"_s, u"removeAsset"_s,
                          u"setSize"_s,        u"moveToEdge"_s,  u"setHideTitle"_s,
                          u"setInteractive"_s, u"share"_s,       u"enterSelectMode"_s};
    // Titles must match in full and in order, so an extra entry fails as surely as a lost one.
    // "About this cell" and "Version History" stand in every row, even with nothing offered. With
    // both deleteAsset and removeAsset offered, the note shows Delete and the table Remove.
    const Case cases[] = {
        {"sheet: no grid groups, Remove for a table",
         R"("type": "tarvik/table", "externalUrl": "https://example.org/t")",
         Surface::sheet,
         all,
         {u"About this cell"_s, u"Version History"_s, u"Share\u2026"_s, u"Open in Browser"_s, u"Copy Link"_s,
          u"Edit Widget"_s, u"--"_s, u"Remove"_s}},
        {"sheet: a note is deleted; not yet shared by link",
         R"("type": "tarvik/note")",
         Surface::sheet,
         {u"deleteAsset"_s, u"removeAsset"_s},
         {u"About this cell"_s, u"Version History"_s, u"Share by Link"_s, u"--"_s, u"Delete"_s}},
        {"sheet: a note without Delete falls back to Remove",
         R"("type": "tarvik/note", "linkShared": true)",
         Surface::sheet,
         {u"removeAsset"_s},
         {u"About this cell"_s, u"Version History"_s, u"Anyone with the link"_s, u"Open in Browser"_s,
          u"Copy Link"_s, u"Reset Link"_s, u"Unshare"_s, u"--"_s, u"Remove"_s}},
        {"sheet: nothing offered, a link that may not be opened",
         R"("externalUrl": "file:///etc/passwd")",
         Surface::sheet,
         {},
         {u"About this cell"_s, u"Version History"_s}},
        {"grid: sizes, moves, title and touch for a web cell",
         R"("type": "tarvik/webview", "widgetData": {"type": "web", "url": "https://e.org"},
            "viewConfig": {"widget_size": 4, "widget_rows": 2, "interactive": true})",
         Surface::grid,
         all,
         {u"About this cell"_s, u"Version History"_s, u"Share\u2026"_s, u"Share by Link"_s, u"Select"_s,
          u"Edit Widget"_s, u"--"_s, u"Icon"_s, u"Row"_s, u"Small"_s, u"Medium"_s, u"Large"_s,
          u"Move to Bottom"_s, u"Show Title"_s, u"Disable Touch"_s, u"--"_s, u"Remove"_s}},
        {"grid: no divider's entries, the divider stays",
         "",
         Surface::grid,
         {},
         {u"About this cell"_s, u"Version History"_s, u"--"_s}},
    };
    for (const auto& c : cases) {
        WidgetMenuInput in;
        in.asset = cell(c.members);
        in.surface = c.surface;
        in.offered = c.offered;
        // Set for every row, yet "Move to Bottom" is expected in just one: it also takes the grid
        // and an offered moveToEdge.
        in.canMoveToBottom = true;
        EXPECT_EQ(titles(widgetMenuEntries(in)), c.expected) << c.name;
    }
}

TEST(WidgetMenu, TitleAndTouchStates) {
    struct Case {
        std::string members;
        QString title;
    };
    // The title names what a click will do, so it is the reverse of the current state: a hidden
    // title gives "Show Title". A stored hideTitle wins over the default of the cell's type, as
    // the last row shows for a web cell.
    const Case cases[] = {
        {"", u"Hide Title"_s},
        {R"("viewConfig": {"hideTitle": true})", u"Show Title"_s},
        {R"("widgetData": {"type": "web", "url": "https://e.org"})",
         u"Show Title"_s}, // web cells hide by default
        {R"("widgetData": {"type": "web", "url": "https://e.org"}, "viewConfig": {"hideTitle": false})",
         u"Hide Title"_s},
    };
    for (const auto& c : cases) {
        WidgetMenuInput in;
        in.asset = cell(c.members);
        in.offered = {u"setHideTitle"_s};
        EXPECT_TRUE(titles(widgetMenuEntries(in)).contains(c.title)) << c.members;
    }
    // A note has no title entry.
    WidgetMenuInput note;
    // The action is offered here too, so its absence comes from the cell being a note.
    note.asset = cell(R"("type": "tarvik/note", "widgetData": {"type": "document", "content": "x"})");
    note.offered = {u"setHideTitle"_s};
    EXPECT_FALSE(titles(widgetMenuEntries(note)).contains(u"Hide Title"_s));
}

TEST(WidgetMenu, SizePresetsMarkTheCurrentSize) {
    // Collects every checked title, so two presets marked at once would fail as well as none.
    const auto marked = [](qint64 cols, qint64 rows, bool regular) {
        QStringList out;
        for (const auto& e : sizePresets(cols, rows, regular))
            if (e.checked)
                out << e.title;
        return out;
    };
    EXPECT_EQ(marked(4, 1, false), QStringList{u"Row"_s});
    EXPECT_EQ(marked(4, 2, false), QStringList{u"Medium"_s});
    EXPECT_EQ(marked(8, 4, true), QStringList{u"Extra Large"_s});
    EXPECT_TRUE(marked(8, 4, false).isEmpty()); // not offered in a narrow grid
    // Columns and rows are not interchangeable: 4 by 2 is Medium, while 2 by 4 matches no preset.
    EXPECT_TRUE(marked(2, 4, true).isEmpty());
    // A 1 by 1 cell checks the first preset, whose icon becomes the checkmark. The second is the 4
    // by 1 Row, and its value carries the size as a map with "cols" and "rows".
    const auto presets = sizePresets(1, 1, true);
    EXPECT_EQ(presets.size(), 6u);
    EXPECT_EQ(presets[0].icon, u"checkmark"_s);
    EXPECT_EQ(presets[1].value.toMap().value(u"cols"_s).toLongLong(), 4);
    EXPECT_EQ(presets[1].value.toMap().value(u"rows"_s).toLongLong(), 1);
}

TEST(WidgetMenu, AddableViewsKeepTheCellsThenAddTheRegistrysNewOnes) {
    // The cell's own list repeats the key "a" on purpose. Both entries stay, the registry's "a" is
    // dropped because the cell has it already, and only "b" is appended.
    Asset asset = cell("");
    asset.availableViews = std::vector<model::AssetTypeView>{{u"a"_s, u"A"_s, u"x"_s, u"t"_s, {}},
                                                             {u"a"_s, u"A again"_s, u"x"_s, u"t"_s, {}}};
    const std::vector<model::AssetTypeView> registry{{u"b"_s, u"B"_s, u"x"_s, u"t"_s, {}},
                                                     {u"a"_s, u"A from the registry"_s, u"x"_s, u"t"_s, {}}};
    QStringList names;
    for (const auto& v : addableViews(asset, registry))
        names << v.name;
    EXPECT_EQ(names, (QStringList{u"A"_s, u"A again"_s, u"B"_s}));
}

TEST(LayerRows, CandidatesGroupAndShareLinkEntry) {
    Asset asset = cell("");
    // Matches the destination "Two", which is therefore left out: five destinations give four
    // candidates.
    asset.layerValue = u"l2"_s;
    AssetLayerChoices choices;
    choices.destinations = {
        destination(u"l1"_s, u"One"_s), destination(u"l2"_s, u"Two"_s), destination(std::nullopt, u"Scene"_s),
        destination(u"l3"_s, u"Everyone"_s, u"public"_s), destination(u"l4"_s, u"Four"_s, u"Public"_s)};
    auto rows = layerMoveRows(asset, choices);
    // Four candidates (the current one left out): inline.
    EXPECT_EQ(titles(rows),
              (QStringList{u"[Move to: One, Scene, Everyone, Four]"_s, u"Hide from Share Link"_s}));
    EXPECT_EQ(rows[0].children[2].detail, u"Detail"_s); // "public" only shows its second line
    // "Four" has the same detail text but the kind "Public" with a capital, so the comparison with
    // "public" is case-sensitive.
    EXPECT_TRUE(rows[0].children[3].detail.isEmpty());
    EXPECT_EQ(rows[0].children[3].icon, u"square.stack.3d.up"_s);
    EXPECT_TRUE(rows[0].children[1].value.isNull()); // an absent value is handed over absent
    // Hiding hands over the layer value "private". The opposite entry further down hands over a
    // null value instead.
    EXPECT_EQ(rows[1].value, QVariant(u"private"_s));

    // Without a current value: the destination without one is not offered.
    asset.layerValue.reset();
    // That makes six destinations. "Two" is back, since nothing is current, and "Scene" drops out,
    // which leaves five: one more than the four that were still listed inline.
    choices.destinations.push_back(destination(u"l5"_s, u"Five"_s));
    rows = layerMoveRows(asset, choices);
    EXPECT_EQ(rows[0].kind, WidgetMenuEntry::Kind::submenu); // five candidates
    EXPECT_EQ(titles(rows[0].children),
              (QStringList{u"One"_s, u"Two"_s, u"Everyone"_s, u"Four"_s, u"Five"_s}));

    // In a personal layer: no share-link entry; "private" shows it again.
    asset.layerId = u"p"_s;
    // The asset names its layer by id, and the kind is looked up in this list. With a personal
    // layer only the "Move to" row remains.
    choices.layers = {{u"p"_s, u"mine"_s, u"Mine"_s, u""_s, model::SceneLayerInfo::Kind::personal, 0}};
    EXPECT_EQ(layerMoveRows(asset, choices).size(), 1u);
    choices.layers[0].kind = model::SceneLayerInfo::Kind::public_;
    asset.layerSlug = u"private"_s;
    rows = layerMoveRows(asset, choices);
    // Fatal, because the next lines index the second row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].title, u"Show on Share Link"_s);
    EXPECT_TRUE(rows[1].value.isNull());

    // No destinations: an empty "Move to" group, the share-link entry still there.
    EXPECT_EQ(titles(layerMoveRows(cell(""), {})),
              (QStringList{u"[Move to: ]"_s, u"Hide from Share Link"_s}));
}

TEST(WidgetMenuKey, EqualKeysKeepTheMenuAndNaNCamerasCompareEqual) {
    // NaN is unequal to itself under normal floating-point rules. With a plain comparison a key
    // holding such a camera would never equal its own copy, and the menu would be rebuilt on each
    // update.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    WidgetMenuKey a;
    // The view config has to be present in the JSON, because the next line writes the camera
    // through it.
    a.asset = cell(R"("viewConfig": {"widget_size": 2, "widget_rows": 2})");
    a.asset.viewConfig->camera3D = model::Camera3DConfig{nan, 1, 2, 0, 0, 0};
    WidgetMenuKey b = a;
    EXPECT_TRUE(a == b);
    b.asset.name = u"Renamed"_s;
    EXPECT_FALSE(a == b);
    b = a;
    // Only the second number differs, 5 instead of 1. A NaN beside it must not hide that change.
    b.asset.viewConfig->camera3D = model::Camera3DConfig{nan, 5, 2, 0, 0, 0};
    EXPECT_FALSE(a == b);
    b = a;
    b.layers.destinations.push_back(destination(u"l1"_s, u"One"_s));
    EXPECT_FALSE(a == b);
    b = a;
    // The layout carries view configs of its own, here the one with the NaN camera, so the
    // tolerant comparison has to reach into the layout too.
    b.layout = {{u"a1"_s, a.asset.viewConfig}};
    a.layout = b.layout;
    EXPECT_TRUE(a == b);
}

TEST(WidgetMenu, TransferSubmenusComeTogetherWithTheirTargets) {
    WidgetMenuInput in;
    in.asset = cell("");
    in.surface = Surface::sheet;
    // Targets alone are not enough: the first check runs with nothing offered.
    in.transferTargets = {{u"s1"_s, u"Roadmap"_s}, {u"s2"_s, u"Ops"_s}};
    // Without the transfer callback: neither submenu.
    EXPECT_FALSE(titles(widgetMenuEntries(in)).join(u"|"_s).contains(u"Copy to Scene"_s));
    in.offered = {u"transferAsset"_s, u"transferAssetElsewhere"_s};
    auto entries = widgetMenuEntries(in);
    EXPECT_EQ(titles(entries), (QStringList{u"About this cell"_s, u"Version History"_s,
                                            u"{Copy to Scene: Roadmap, Ops, --, Other World\u2026]"_s,
                                            u"{Move to Scene: Roadmap, Ops, --, Other World\u2026]"_s}));
    // Index 3 is the move submenu, after the two fixed entries and the copy submenu.
    const auto& move = entries[3];
    EXPECT_EQ(move.children[1].action, CellAction::Transfer);
    // A listed scene hands over a map with its id and the mode. The "Other World…" entry has no
    // scene yet and hands over just the mode, as the check on the copy submenu shows.
    EXPECT_EQ(move.children[1].value.toMap().value(u"sceneId"_s), QVariant(u"s2"_s));
    EXPECT_EQ(move.children[1].value.toMap().value(u"mode"_s), QVariant(u"move"_s));
    EXPECT_EQ(move.children[1].icon, u"arrow.right"_s);
    EXPECT_EQ(entries[2].children[3].value, QVariant(u"copy"_s));

    // No targets: only "Other World…"; without it as well, nothing.
    in.transferTargets.clear();
    EXPECT_EQ(titles(widgetMenuEntries(in)).mid(2),
              (QStringList{u"{Copy to Scene: --, Other World\u2026]"_s,
                           u"{Move to Scene: --, Other World\u2026]"_s}));
    in.offered = {u"transferAsset"_s};
    // Offering the transfer without any target adds nothing, so just the two fixed entries are
    // left.
    EXPECT_EQ(widgetMenuEntries(in).size(), 2u);
}

TEST(WidgetMenu, TranslateSubmenuOnlyForWebCells) {
    struct Case {
        const char* name;
        TranslateMenuState state;
        QString title;
        QStringList icons; // Original, then each language
    };
    const std::vector<std::pair<QString, QString>> languages{{u"de"_s, u"Deutsch"_s},
                                                             {u"fr"_s, u"fran\u00e7ais"_s}};
    // The state holds the current language code, its display name and the languages on offer. The
    // checkmark goes to "Original" without a code and to the matching language otherwise. With
    // "ja", which is not in the list, no entry is checked, but the title still shows the stored
    // name.
    const Case cases[] = {
        {"untranslated",
         {std::nullopt, {}, languages},
         u"Translate"_s,
         {u"checkmark"_s, u"character.bubble"_s, u"character.bubble"_s}},
        {"in German",
         {u"de"_s, u"Deutsch"_s, languages},
         u"Translate \u2014 Deutsch"_s,
         {u"textformat"_s, u"checkmark"_s, u"character.bubble"_s}},
        {"a language no longer offered",
         {u"ja"_s, u"\u65e5\u672c\u8a9e"_s, languages},
         u"Translate \u2014 \u65e5\u672c\u8a9e"_s,
         {u"textformat"_s, u"character.bubble"_s, u"character.bubble"_s}},
    };
    for (const auto& c : cases) {
        const auto menu = translateMenu(c.state);
        EXPECT_EQ(menu.title, c.title) << c.name;
        // Original, separator and two languages. The icons below are therefore read at 0, 2 and 3.
        ASSERT_EQ(menu.children.size(), 4u) << c.name;
        EXPECT_EQ(menu.children[1].kind, WidgetMenuEntry::Kind::separator);
        EXPECT_EQ((QStringList{menu.children[0].icon, menu.children[2].icon, menu.children[3].icon}), c.icons)
            << c.name;
        EXPECT_TRUE(menu.children[0].value.isNull()); // "Original" stores no code
        EXPECT_EQ(menu.children[3].value, QVariant(u"fr"_s));
    }

    WidgetMenuInput in;
    in.surface = Surface::sheet;
    // A default state lists no languages, so the submenu comes down to "Original" and the
    // separator. The same state is used for the table and the web cell, which leaves the cell as
    // the only difference.
    in.translation = TranslateMenuState{};
    in.asset = cell(R"("type": "tarvik/table")");
    EXPECT_FALSE(titles(widgetMenuEntries(in)).join(u"|"_s).contains(u"Translate"_s));
    in.asset = cell(R"("type": "tarvik/webview", "widgetData": {"type": "web", "url": "https://e.org"})");
    EXPECT_TRUE(titles(widgetMenuEntries(in)).join(u"|"_s).contains(u"{Translate: Original, --]"_s));
}

TEST(WidgetMenu, EditCodeNeedsHtmlTextInTheFields) {
    // The member must be called "html" and hold a non-empty string: a number or a "code" member
    // doesn't count. The text isn't trimmed, so two spaces are enough.
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {R"("fields": {"html": ""})", false},
        {R"("fields": {"html": 5})", false},
        {R"("fields": {"code": "<p>x</p>"})", false},
        {R"("fields": {"html": "  "})", true},
        {R"("fields": {"html": "<p>x</p>"})", true},
    };
    for (const auto& [members, expected] : cases)
        EXPECT_EQ(hasWidgetCode(cell(members)), expected) << members;
}

TEST(WidgetMenu, GridLayerRowsEndWithNewLayer) {
    WidgetMenuInput in;
    in.asset = cell("");
    in.offered = {u"setAssetLayer"_s, u"newLayer"_s};
    in.layerChoices.destinations = {destination(u"l1"_s, u"One"_s)};
    auto entries = widgetMenuEntries(in);
    // Skips the two fixed entries and the grid's divider, which puts the "Move to" section at
    // index 3.
    EXPECT_EQ(titles(entries).mid(3),
              (QStringList{u"[Move to: One, New Layer\u2026]"_s, u"Hide from Share Link"_s}));
    EXPECT_EQ(entries[3].children[1].action, CellAction::NewLayer);
    // The sheet offers no new layer.
    in.surface = Surface::sheet;
    EXPECT_EQ(titles(widgetMenuEntries(in)).mid(2),
              (QStringList{u"[Move to: One]"_s, u"Hide from Share Link"_s}));
}
