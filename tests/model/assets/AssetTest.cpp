/*
 * Decodes dashboard cells from JSON and checks what survives: which payload kind each fixture cell
 * gets, which malformed members are tolerated, which keys are written, and what schedule, note and
 * URL information is derived. The tests share two helpers that turn JSON text into an Asset, so
 * most cases are tables giving just the members that matter beside the expected result. Payload
 * trouble is meant to cost a cell its payload and not the cell itself, and the fixture tests hold
 * that line for decoding and again for a write and read back. Tables print or trace the offending
 * members, since a failing row would otherwise be hard to tell from its neighbours.
 */
#include "../widgets/PayloadTesting.h"
#include "CellFixture.h"

#include "model/assets/Asset.h"
#include "model/assets/WidgetData.h"
#include "model/workspace/ScheduleConfig.h"

#include <gtest/gtest.h>

#include <map>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

using K = WidgetData::Kind;

// A cell that cannot be decoded throws DecodingError from here, so tables that expect failures ask
// decodes<Asset> instead.
Asset cell(std::string_view json) {
    return decodeJSON<Asset>(json);
}

// Puts extra members behind the three fixed ones. The comma is added only when there are members,
// because a trailing comma would make the object invalid JSON: "" gives a cell with just id, name
// and createdAt.
Asset cellWith(const std::string& members) {
    return cell(R"({"id":"c1","name":"Cell","createdAt":0)" +
                (members.empty() ? std::string() : "," + members) + "}");
}

TEST(Asset, FixtureCellsAllDecodeAndKeepTheirKinds) {
    const auto cells = decodeJSON<std::vector<Asset>>(kCellFixture);
    // A nullopt kind stands for a cell that must still decode but carry no payload. That differs
    // from K::unknown, where a payload is present but its type is not one the decoder has a kind
    // for.
    const std::map<QString, std::optional<K>> expected{
        {QStringLiteral("c-table"), K::table},
        {QStringLiteral("c-list"), K::list},
        {QStringLiteral("c-kv"), K::keyValue},
        {QStringLiteral("c-status"), K::status},
        {QStringLiteral("c-doc"), K::document},
        {QStringLiteral("c-web"), K::web},
        {QStringLiteral("c-console"), K::console},
        {QStringLiteral("c-chart"), K::chart},
        {QStringLiteral("c-metric"), K::metric},
        {QStringLiteral("c-cal"), K::calendar},
        {QStringLiteral("c-map"), K::map},
        {QStringLiteral("c-image"), K::image},
        {QStringLiteral("c-video"), K::video},
        {QStringLiteral("c-plan"), K::plan},
        {QStringLiteral("c-gallery"), K::gallery},
        {QStringLiteral("c-jobs"), K::jobs},
        {QStringLiteral("c-3d"), K::scene3d},
        {QStringLiteral("c-record"), K::record},
        {QStringLiteral("c-kanban"), K::kanban},
        {QStringLiteral("c-rescued"), K::fallback},
        {QStringLiteral("c-unknown"), K::unknown},
        {QStringLiteral("bad-list"), std::nullopt},
        {QStringLiteral("bad-metric"), std::nullopt},
        {QStringLiteral("bad-chart"), std::nullopt},
        {QStringLiteral("bad-web"), std::nullopt},
        {QStringLiteral("bad-notype"), std::nullopt},
        {QStringLiteral("bad-shape"), std::nullopt},
        {QStringLiteral("bad-kanban"), std::nullopt},
    };
    // The count shows that cells with a broken payload are not dropped from the list. It stops the
    // test on a mismatch, since the loop looks cells up by id in the map.
    ASSERT_EQ(cells.size(), expected.size());
    for (const auto& c : cells) {
        SCOPED_TRACE(c.id.toStdString());
        // at() throws for an id missing from the map, so a cell added to the fixture has to be
        // listed above as well.
        const auto& kind = expected.at(c.id);
        // Must be an ASSERT: the dereference of widgetData below relies on both sides agreeing
        // about presence.
        ASSERT_EQ(c.widgetData.has_value(), kind.has_value());
        if (kind) {
            EXPECT_EQ(c.widgetData->kind(), *kind);
        }
    }

    // Returns a copy of the cell, so a pointer obtained from its payload is valid only until the
    // end of the full expression that called byId. Keep such chains in one expression, as the
    // yDomain checks do.
    const auto byId = [&](const char* id) {
        for (const auto& c : cells)
            if (c.id == QLatin1String(id))
                return c;
        // A mistyped id ends the test with the id as its message instead of reading from some
        // default cell.
        throw std::runtime_error(id);
    };
    EXPECT_TRUE(byId("c-list").selfTitled);
    ASSERT_EQ(byId("c-list").toolbarActions.size(), 1u);
    EXPECT_EQ(byId("bad-list").toolbarActions.size(), 1u); // peeks read the raw object
    EXPECT_TRUE(byId("c-unknown").selfTitled);
    ASSERT_TRUE(byId("c-rescued").availableViews);
    EXPECT_EQ(byId("c-3d").viewConfig->camera3D->targetZ, 3);
    EXPECT_LE(byId("c-chart").widgetData->as<ChartWidgetData>()->yDomain().lower,
              byId("c-chart").widgetData->as<ChartWidgetData>()->yDomain().upper);
}

TEST(Asset, FixtureSurvivesTheDiskCache) {
    const auto cells = decodeJSON<std::vector<Asset>>(kCellFixture);
    const auto back = roundTrip(cells);
    ASSERT_EQ(back.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i].id.toStdString());
        const auto& c = cells[i];
        const auto& b = back[i];
        EXPECT_EQ(b.widgetData.has_value(), c.widgetData.has_value());
        // A fallback is not written as itself: it comes back as the kind it wrapped, so comparing
        // the whole payloads would fail here and only the kinds are compared.
        if (c.widgetData && c.widgetData->kind() == K::fallback) {
            EXPECT_EQ(b.widgetData->kind(), c.widgetData->as<WidgetDataFallback>()->wrapped->kind());
        } else if (c.widgetData) {
            EXPECT_EQ(*b.widgetData, *c.widgetData);
        }
        EXPECT_EQ(b.viewConfig, c.viewConfig);
        EXPECT_EQ(b.createdAt, c.createdAt);
        // The peeked members come back from the payload object while the cell has a payload.
        if (c.widgetData) {
            EXPECT_EQ(b.toolbarActions, c.toolbarActions);
            EXPECT_EQ(b.availableViews, c.availableViews);
            EXPECT_EQ(b.selfTitled, c.selfTitled);
        }
    }
}

TEST(Asset, MinimalCellAndFallbacks) {
    // A missing description reads as an empty text and missing flags as false, while payload and
    // fields stay absent. isInfrastructure converts to false both when unset and when null-like,
    // so this line checks presence only through its type.
    const auto minimal = cellWith("");
    EXPECT_EQ(minimal.description, QString());
    EXPECT_TRUE(minimal.toolbarActions.empty());
    EXPECT_FALSE(minimal.selfTitled);
    EXPECT_FALSE(minimal.linkShared);
    EXPECT_FALSE(minimal.widgetData);
    EXPECT_FALSE(minimal.fields);
    EXPECT_FALSE(minimal.isInfrastructure);

    // Two policies for a member of the wrong type. A bad description, linkShared, widgetData or
    // peeked member is passed over and the cell still decodes; a bad viewConfig, previewData,
    // icon, updatedAt, fields or infrastructure flag fails the whole cell.
    struct Case {
        std::string members;
        bool ok;
    } cases[] = {
        {R"("description":5)", true},
        {R"("linkShared":"true")", true},
        {R"("widgetData":5)", true},
        {R"("widgetData":{"type":"x","toolbar":[{"id":"a"}],"availableViews":[{"id":"v"}],"selfTitled":"true"})",
         true},
        {R"("viewConfig":{"widgetSize":"2"})", false},
        {R"("previewData":{"additions":"3"})", false},
        {R"("icon":3)", false},
        {R"("updatedAt":"yesterday")", false},
        {R"("fields":[1])", false},
        {R"("is_infrastructure":"yes")", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<Asset>(R"({"id":"c1","name":"Cell","createdAt":0,)" + c.members + "}"), c.ok)
            << c.members;
    // name and createdAt have no fallback: a name of the wrong type or a missing date refuses the
    // cell.
    EXPECT_FALSE(decodes<Asset>(R"({"id":"c1","name":5,"createdAt":0})"));
    EXPECT_FALSE(decodes<Asset>(R"({"id":"c1","name":"n"})"));

    // Shows what the tolerated members turn into. The text "true" is not converted, so both flags
    // stay false, and the action that has an id but no title is left out, whereas the titled one
    // in EncodingWritesTheKeySetInOrder is kept.
    const auto peeks = cellWith(
        R"("linkShared":"true","widgetData":{"type":"x","toolbar":[{"id":"a"}],"availableViews":[{"id":"v"}],"selfTitled":"true"})");
    EXPECT_FALSE(peeks.linkShared);
    EXPECT_TRUE(peeks.toolbarActions.empty());
    EXPECT_FALSE(peeks.availableViews);
    EXPECT_FALSE(peeks.selfTitled);
    EXPECT_EQ(peeks.widgetData->kind(), K::unknown);
}

TEST(Asset, DateErrorsCarryTheSystemMessages) {
    try {
        (void)cellWith(R"("updatedAt":"yesterday")");
        // Reached only if decoding did not throw, which would otherwise let the test pass without
        // checking the message.
        FAIL();
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.description(), "Invalid date: yesterday");
    }
}

TEST(Asset, InfrastructureFlagUnderEitherSpellingAndThroughTheCache) {
    EXPECT_EQ(cellWith(R"("is_infrastructure":true)").isInfrastructure, true);
    EXPECT_EQ(cellWith(R"("isInfrastructure":true)").isInfrastructure, true);
    const auto back = roundTrip(cellWith(R"("isInfrastructure":true)"));
    EXPECT_EQ(back.isInfrastructure, true);
    // Both spellings are read, but the snake case one is written, even by the plain encoder that
    // leaves the other keys in camel case.
    EXPECT_TRUE(encodeObject(back).contains("is_infrastructure"));
}

TEST(Asset, EncodingWritesTheKeySetInOrder) {
    const auto full =
        cellWith(R"("description":"d","type":"t","fields":{"a":1},"icon":"i","color":"c","group":"g",
        "orgId":"o","userId":"u","externalId":"e","externalUrl":"x","accountId":"ac","sceneOwnerId":"so",
        "previewData":{"title":"p"},"widgetData":{"type":"status"},"viewConfig":{},"refreshedAt":1,"updatedAt":2,
        "layerId":"l","layerSlug":"ls","layerValue":"lv","linkShared":true,"is_infrastructure":false)");
    EXPECT_EQ(keysOf(plainJSONEncoder().encodeValue(full).as_object()),
              (std::vector<std::string>{
                  "id",         "name",        "description", "type",         "fields",
                  "icon",       "color",       "group",       "orgId",        "userId",
                  "externalId", "externalUrl", "accountId",   "sceneOwnerId", "previewData",
                  "widgetData", "viewConfig",  "refreshedAt", "updatedAt",    "createdAt",
                  "layerId",    "layerSlug",   "layerValue",  "linkShared",   "is_infrastructure"}));
    // Absent optional members are omitted, while description and link_shared are written with
    // their default values. This encoder also turns keys into snake case, so createdAt appears as
    // created_at.
    EXPECT_EQ(keysOf(encodeObject(cellWith(""))),
              (std::vector<std::string>{"id", "name", "description", "created_at", "link_shared"}));
    EXPECT_EQ(roundTrip(full), full);
    // The peeked members are no keys of the cell; they stand in the payload object.
    const auto peeked =
        cellWith(R"("widgetData":{"type":"status","toolbar":[{"id":"a","title":"A"}],"selfTitled":true})");
    const auto written = plainJSONEncoder().encodeValue(peeked).as_object();
    EXPECT_FALSE(written.contains("toolbar"));
    EXPECT_FALSE(written.contains("toolbarActions"));
    // state and message were not in the input: the status payload writes them itself. The peeked
    // members follow the payload's own keys, and availableViews is missing because the cell had
    // none.
    EXPECT_EQ(keysOf(written.at("widgetData").as_object()),
              (std::vector<std::string>{"type", "state", "message", "toolbar", "selfTitled"}));
    EXPECT_EQ(roundTrip(peeked), peeked);
}

TEST(Asset, EqualityWithUntypedFields) {
    const std::string scalars = R"("fields":{"n":1,"b":true,"s":"x"})";
    const std::string nested = R"("fields":{"l":[1]})";
    // Written and read back with a coder pair that keeps keys as written.
    auto plainRoundTrip = [](const Asset& a) {
        return plainJSONDecoder().decode<Asset>(plainJSONEncoder().encode(a));
    };
    EXPECT_EQ(plainRoundTrip(cellWith(scalars)), cellWith(scalars));
    // A cell whose fields hold a list is equal to itself read back: nothing changed.
    EXPECT_EQ(plainRoundTrip(cellWith(nested)), cellWith(nested));
    EXPECT_NE(cellWith(nested), cellWith(R"("fields":{"l":[2]})"));
    // A copy could compare equal just by sharing storage, so the round trips above matter more:
    // they compare lists that were decoded separately. The hash has to agree across them too, or
    // equal cells would be lost in hashed containers.
    const auto stored = cellWith(nested);
    const auto copy = stored;
    EXPECT_EQ(copy, stored);
    EXPECT_EQ(std::hash<Asset>{}(plainRoundTrip(cellWith(nested))), std::hash<Asset>{}(stored));
}

TEST(Asset, ScheduleConfigFromFields) {
    struct Case {
        const char* fields;
        // Numbers lose their fraction toward zero, so 90.9 gives 90 and -0.5 gives 0. A text must
        // be a whole signed integer within the 64-bit range: "+15" gives 15, while "15 ", "1e3"
        // and "9223372036854775808" give nothing.
        std::optional<qint64> interval;
        // A usable interval wins: the first row has both and expects no cron. A cron that is not
        // text is ignored.
        std::optional<const char*> cron;
        // On unless told otherwise: only false and the exact text "false" switch it off, so 0 and
        // "False" leave it on.
        bool enabled;
    } cases[] = {
        {R"({"interval_seconds":"900","cron":"0 9 * * *"})", 900, std::nullopt, true},
        {R"({"cron":"0 9 * * *"})", std::nullopt, "0 9 * * *", true},
        {R"({"cron":5})", std::nullopt, std::nullopt, true},
        {R"({"enabled":"false"})", std::nullopt, std::nullopt, false},
        {R"({"enabled":false})", std::nullopt, std::nullopt, false},
        {R"({"enabled":0})", std::nullopt, std::nullopt, true},
        {R"({"enabled":"False"})", std::nullopt, std::nullopt, true},
        {R"({"interval_seconds":90.9})", 90, std::nullopt, true},
        {R"({"interval_seconds":-0.5})", 0, std::nullopt, true},
        {R"({"interval_seconds":"+15"})", 15, std::nullopt, true},
        {R"({"interval_seconds":"-15"})", -15, std::nullopt, true},
        {R"({"interval_seconds":"15 "})", std::nullopt, std::nullopt, true},
        {R"({"interval_seconds":"1e3"})", std::nullopt, std::nullopt, true},
        {R"({"interval_seconds":"+"})", std::nullopt, std::nullopt, true},
        {R"({"interval_seconds":""})", std::nullopt, std::nullopt, true},
        {R"({"interval_seconds":"9223372036854775808"})", std::nullopt, std::nullopt, true},
        {R"({"interval_seconds":"-9223372036854775808"})", std::numeric_limits<qint64>::min(), std::nullopt,
         true},
        {R"({"interval_seconds":1e300})", std::nullopt, std::nullopt, true},
        {R"({"interval_seconds":true})", std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        const auto a = cellWith(std::string(R"("type":"tarvik/schedule","fields":)") + c.fields);
        const auto s = a.scheduleConfig();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->intervalSeconds, c.interval);
        EXPECT_EQ(s->cron.has_value(), c.cron.has_value());
        EXPECT_EQ(s->enabled, c.enabled);
    }
    // The type decides whether there is a schedule at all. A note with a cron field has none,
    // while a schedule cell without any fields still gets an enabled one.
    EXPECT_FALSE(cellWith(R"("type":"tarvik/note","fields":{"cron":"x"})").scheduleConfig());
    EXPECT_FALSE(cellWith("").scheduleConfig());
    const auto bare = cellWith(R"("type":"tarvik/schedule")").scheduleConfig();
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->enabled);

    const auto lists =
        cellWith(
            R"("type":"tarvik/schedule","fields":{"anchors":[],"steps":[],"prompt":"Go","run_as":"me","kind":"webhook","inbound_url":"https://in","run_kind":"program","schedule_summary":"Daily"})")
            .scheduleConfig();
    // The two lists treat emptiness differently: empty anchors count as absent, empty steps stay
    // as a present, empty list.
    EXPECT_FALSE(lists->anchors);
    ASSERT_TRUE(lists->steps);
    EXPECT_TRUE(lists->steps->empty());
    // Comes from the field "kind"; the neighbouring "run_kind" holds "program" and must not be
    // mistaken for it.
    EXPECT_EQ(lists->triggerKind, QStringLiteral("webhook"));
    EXPECT_EQ(lists->inboundURL, QStringLiteral("https://in"));
    EXPECT_EQ(lists->runAs, QStringLiteral("me"));
    const auto unusable =
        cellWith(R"("type":"tarvik/schedule","fields":{"anchors":[1,"x"],"steps":"x"})").scheduleConfig();
    // One entry of the wrong type makes the whole anchors list absent rather than shortening it.
    EXPECT_FALSE(unusable->anchors);
    EXPECT_FALSE(unusable->steps);
}

TEST(Asset, KindPredicates) {
    // A web payload makes any type a web view, but share links go by type alone. A note needs a
    // document payload as well as a note type, matched by case. For the prefixed singular type a
    // non-empty sourceUrl rules it out; the prefixed plural type is a note even with one.
    struct Case {
        std::string members;
        bool webView, shareLink, note;
    } cases[] = {
        {R"("type":"tarvik/webview")", true, true, false},
        {R"("type":"webview")", true, true, false},
        {R"("type":"x","widgetData":{"type":"web","url":"u"})", true, false, false},
        {R"("type":"tarvik/note")", false, true, false},
        {R"("type":"tarvik/note","widgetData":{"type":"document","content":"","sourceUrl":"https://s"})",
         false, true, false},
        {R"("type":"tarvik/note","widgetData":{"type":"document","content":""})", false, true, true},
        {R"("type":"tarvik/notes","widgetData":{"type":"document","content":"x","sourceUrl":"https://s"})",
         false, false, true},
        {R"("type":"note","widgetData":{"type":"document","sourceUrl":""})", false, false, true},
        {R"("type":"Tarvik/Note","widgetData":{"type":"document"})", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        const auto a = cellWith(c.members);
        EXPECT_EQ(a.isWebView(), c.webView) << c.members;
        EXPECT_EQ(a.supportsShareLink(), c.shareLink) << c.members;
        EXPECT_EQ(a.isNote(), c.note) << c.members;
    }
}

TEST(Asset, OpenURL) {
    // The rows follow the order of preference: the preview's htmlUrl, then externalUrl, then the
    // payload's shareUrl, then its url. A payload url that is a render address is withheld, with
    // or without a query. "/view/abc" counts as one, but "/view/abc/def" has a further segment and
    // is opened.
    struct Case {
        std::string members;
        std::optional<const char*> url;
    } cases[] = {
        {R"("previewData":{"htmlUrl":"https://pr"},"externalUrl":"https://ext")", "https://pr"},
        {R"("externalUrl":"https://ext","widgetData":{"type":"web","url":"https://w","shareUrl":"https://sh"})",
         "https://ext"},
        {R"("widgetData":{"type":"web","url":"https://w","shareUrl":"https://sh"})", "https://sh"},
        {R"("widgetData":{"type":"web","url":"https://h/api/widgets/w1/render"})", std::nullopt},
        {R"("widgetData":{"type":"web","url":"https://h/api/widgets/w1/render?cell=tile"})", std::nullopt},
        {R"("widgetData":{"type":"web","url":"https://h/api/views/v1/render"})", std::nullopt},
        {R"("widgetData":{"type":"web","url":"https://h/view/abc"})", std::nullopt},
        {R"("widgetData":{"type":"web","url":"https://h/view/abc?x=1"})", std::nullopt},
        {R"("widgetData":{"type":"web","url":"https://h/view/abc/def"})", "https://h/view/abc/def"},
        {R"("widgetData":{"type":"record","url":"https://crm/r"})", "https://crm/r"},
        {R"("widgetData":{"type":"plan","title":"p","steps":[]})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto url = cellWith(c.members).openURL();
        EXPECT_EQ(url.has_value(), c.url.has_value()) << c.members;
        // The check above does not stop the test, so a mismatch in presence still gets here and
        // must not dereference an empty optional.
        if (url && c.url) {
            EXPECT_EQ(*url, QString::fromUtf8(*c.url)) << c.members;
        }
    }
    EXPECT_TRUE(Asset::isRenderURL(QStringLiteral("?/view/x"))); // the first non-empty piece goes on
    // Nothing remains once the empty pieces are skipped, and that counts as no render address.
    EXPECT_FALSE(Asset::isRenderURL(QStringLiteral("???")));
}

TEST(Asset, NoteContentPreparation) {
    // A fixed time makes the written timestamp comparable as text.
    const TKDate now = *parseISO8601(u"2025-05-06T07:08:09Z", false);
    // A view config that is already there is left alone; the default of 4 and 1 below is only for
    // cells without one.
    const auto configured = cellWith(R"("viewConfig":{"widgetSize":2,"widgetRows":3})");
    EXPECT_EQ(configured.withNoteContent(QStringLiteral("tarvik/note"), now).viewConfig,
              configured.viewConfig);

    const auto todo = cellWith("").withNoteContent(QStringLiteral("tarvik/todolist"), now);
    EXPECT_EQ(todo.viewConfig, (AssetViewConfig{4, 1, {}, {}, {}, {}}));
    EXPECT_FALSE(todo.fields);

    // The type passed in decides, not the cell's own, which is a to-do list here. Existing content
    // is kept, the timestamp is added, and an entry holding null stays an entry instead of
    // disappearing.
    const auto note = cellWith(R"("type":"tarvik/todolist","fields":{"content":"kept","extra":null})")
                          .withNoteContent(QStringLiteral("tarvik/note"), now);
    EXPECT_EQ(note.fields->find(QStringLiteral("content"))->textValue(), QStringLiteral("kept"));
    EXPECT_EQ(note.fields->find(QStringLiteral("content_updated_at"))->textValue(),
              QStringLiteral("2025-05-06T07:08:09Z"));
    EXPECT_TRUE(note.fields->find(QStringLiteral("extra"))->isNull());

    // Without earlier fields the note starts with an empty content entry, so find must return an
    // entry here and not null.
    const auto fresh = cellWith("").withNoteContent(QStringLiteral("tarvik/note"), now);
    EXPECT_EQ(fresh.fields->find(QStringLiteral("content"))->textValue(), QString());
    const auto fields = Asset::newNoteFields(now);
    EXPECT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields.find(QStringLiteral("content_updated_at"))->textValue(),
              QStringLiteral("2025-05-06T07:08:09Z"));
}

} // namespace
