/*
 * Checks the list widget from its JSON to the records handed to the list module. Decoding is
 * strict all the way down, so one bad nested object fails the whole list. Much of the rest
 * concerns item identity: an external id wins if present, otherwise the id is a hash of title and
 * url, and it has to come out the same after decoding, setting fields in code, a round trip and
 * conversion. The last test covers the text helper that turns timestamps into ages.
 */
#include "PayloadTesting.h"

#include "model/widgets/ListWidgetData.h"
#include "panewright/data/ListRecords.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

TEST(ListWidgetData, ItemsAreRequiredAndOneBadItemFailsTheList) {
    // The nested rows show what each part requires: a badge needs its text, an action its icon, a
    // detail its value. The last row repeats the action with an icon and passes.
    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"type":"list","items":[]})", true},
        {R"({"type":"list"})", false},
        {R"({"type":"list","items":null})", false},
        {R"({"items":[{"title":"a"},{"subtitle":"no title"}]})", false},
        {R"({"items":[{"title":"a","badge":{"color":"F00"}}]})", false},
        {R"({"items":[{"title":"a","actions":[{"id":"x","name":"Run"}]}]})", false},
        {R"({"items":[{"title":"a","details":[{"key":"k"}]}]})", false},
        {R"({"items":[{"title":"a","unread":"yes"}]})", false},
        {R"({"items":[],"totalItems":"3"})", false},
        {R"({"items":[],"title":null,"badges":null,"totalItems":null})", true},
        {R"({"items":[{"title":"a","badge":{"text":"New"},"actions":[{"id":"x","name":"Run","icon":"play"}]}]})",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<ListWidgetData>(c.json), c.ok) << c.json;
}

TEST(ListWidgetItem, IdComesFromExternalIdElseFromTitleAndUrl) {
    // Each later item changes one thing against the first, so a differing id can be put down to
    // that one field.
    const auto items = decodeJSON<ListWidgetData>(R"({"items":[
        {"title":"Buy milk","id":"given"},
        {"title":"Buy milk","externalId":""},
        {"title":"Buy milk","externalId":"ext-1"},
        {"title":"Buy milk","subtitle":"other subtitle"},
        {"title":"Buy milk","url":"https://example.com/a"},
        {"title":"Buy bread"}
    ]})")
                           .items;
    ASSERT_EQ(items.size(), 6u);
    // A plain "id" in the payload is ignored, and the item gets the derived id with its "item-"
    // prefix.
    EXPECT_TRUE(items[0].id().startsWith(QStringLiteral("item-")));
    EXPECT_NE(items[0].id(), QStringLiteral("given"));
    // An empty external id is still a value: it is used as it stands and does not trigger the
    // derived id.
    EXPECT_EQ(items[1].id(), QString());
    EXPECT_EQ(items[2].id(), QStringLiteral("ext-1"));
    EXPECT_EQ(items[3].id(), items[0].id()); // the subtitle takes no part
    EXPECT_NE(items[4].id(), items[0].id());
    EXPECT_NE(items[5].id(), items[0].id());
}

// The literals pin the hash and the way its input is put together. A change to either fails here,
// even if ids still agree with each other within one run.
TEST(ListWidgetItem, FallbackIdIsTheSameInEveryRun) {
    // Fixed values: a per-process seeded hash would give different ids after every start.
    EXPECT_EQ(ListWidgetItem::fallbackId(QStringLiteral("Buy milk"), std::nullopt),
              QStringLiteral("item-5454287321951276972"));
    EXPECT_EQ(ListWidgetItem::fallbackId(QStringLiteral("Buy milk"), QStringLiteral("https://example.com/a")),
              QStringLiteral("item-4957113290690669742"));
    // Texts longer than the hash's stack buffer, in UTF-8 past ASCII, the url decomposed.
    EXPECT_EQ(ListWidgetItem::fallbackId(QStringLiteral("Caf\u00e9 ").repeated(100),
                                         QStringLiteral("https://example.com/") +
                                             QStringLiteral("u\u0308").repeated(200)),
              QStringLiteral("item-8657480968744870981"));
    // An absent url and an empty one are different items.
    EXPECT_NE(ListWidgetItem::fallbackId(QStringLiteral("Buy milk"), QString()),
              ListWidgetItem::fallbackId(QStringLiteral("Buy milk"), std::nullopt));
    // Moving text between the title and the url gives another id.
    EXPECT_NE(ListWidgetItem::fallbackId(QStringLiteral("ab"), QStringLiteral("c")),
              ListWidgetItem::fallbackId(QStringLiteral("a"), QStringLiteral("bc")));
    // Canonically equivalent titles are the same item.
    EXPECT_EQ(ListWidgetItem::fallbackId(QStringLiteral("Caf\u00e9"), std::nullopt),
              ListWidgetItem::fallbackId(QStringLiteral("Cafe\u0301"), std::nullopt));
}

TEST(ListWidgetItem, ItemsMadeInCodeKeepTheirIdWithTheirTexts) {
    // Whatever order the texts are set in, the id is that of the decoded item; an item with no text
    // set has an empty id.
    ListWidgetItem item;
    EXPECT_EQ(item.id(), QString());
    // The url is set before the title, so an id worked out at the first setter and then kept would
    // miss the title.
    item.setUrl(QStringLiteral("https://example.com/a"));
    item.setSubtitle(QStringLiteral("s"));
    item.setTitle(QStringLiteral("Buy milk"));
    item.setIcon(QStringLiteral("cart"));
    const auto decoded = decodeJSON<ListWidgetItem>(
        R"({"title":"Buy milk","subtitle":"s","icon":"cart","url":"https://example.com/a"})");
    EXPECT_EQ(item.id(), decoded.id());
    EXPECT_EQ(item.id(), ListWidgetItem::fallbackId(QStringLiteral("Buy milk"),
                                                    QStringLiteral("https://example.com/a")));
    EXPECT_EQ(item, decoded);
    // Equality and hash must not depend on how the item was built, by setters or by decoding.
    EXPECT_EQ(std::hash<ListWidgetItem>{}(item), std::hash<ListWidgetItem>{}(decoded));

    // The external id takes over at once. Clearing it brings the derived id back, worked out from
    // the texts as they are then: the url is cleared too, so only the title counts.
    item.setExternalId(QStringLiteral("ext-9"));
    EXPECT_EQ(item.id(), QStringLiteral("ext-9"));
    item.setExternalId(std::nullopt);
    item.setUrl(std::nullopt);
    EXPECT_EQ(item.id(), ListWidgetItem::fallbackId(QStringLiteral("Buy milk"), std::nullopt));
    // Clearing the url and the external id must leave the other texts alone.
    EXPECT_EQ(item.subtitle(), QStringLiteral("s"));
    EXPECT_EQ(item.icon(), QStringLiteral("cart"));
    EXPECT_FALSE(item.url().has_value());
    EXPECT_FALSE(item == decoded);

    // A title in decomposed form is the same item under the same id.
    const auto composed = decodeJSON<ListWidgetItem>(R"({"title":"Caf\u00e9"})");
    // The accent is a separate combining character here, so the two titles differ in length but
    // are canonically equivalent.
    const auto decomposed = decodeJSON<ListWidgetItem>(R"({"title":"Cafe\u0301"})");
    EXPECT_EQ(composed.id(), decomposed.id());
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<ListWidgetItem>{}(composed), std::hash<ListWidgetItem>{}(decomposed));
}

TEST(ListWidgetItem, TargetAssetIdPrefersTheCamelCaseKey) {
    // A null camel-case key lets the snake-case one through, but a wrong type does not: with 5
    // under the first key the item fails, although the second holds a usable text. The target of a
    // row with ok set to false is not looked at.
    struct Case {
        const char* json;
        std::optional<const char*> target;
        bool ok;
    } cases[] = {
        {R"({"title":"a","targetAssetId":null,"target_asset_id":"snake"})", "snake", true},
        {R"({"title":"a","targetAssetId":"camel","target_asset_id":"snake"})", "camel", true},
        {R"({"title":"a","target_asset_id":"snake"})", "snake", true},
        {R"({"title":"a"})", std::nullopt, true},
        {R"({"title":"a","targetAssetId":5,"target_asset_id":"snake"})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Adds the row's JSON to any failure in this pass, so the checks below need no message of
        // their own.
        SCOPED_TRACE(c.json);
        if (!c.ok) {
            EXPECT_FALSE(decodes<ListWidgetItem>(c.json));
            // The row has no value to inspect, since decoding it is expected to fail.
            continue;
        }
        const auto item = decodeJSON<ListWidgetItem>(c.json);
        EXPECT_EQ(item.targetAssetId().has_value(), c.target.has_value());
        if (c.target) {
            EXPECT_EQ(*item.targetAssetId(), QString::fromUtf8(*c.target));
        }
        // Whichever spelling was read, one is written, and the encoder decides which: snake case
        // from the shared one, camel case from the plain one.
        if (item.targetAssetId()) {
            const auto o = encodeObject(item);
            EXPECT_TRUE(o.contains("target_asset_id")); // the shared encoder's spelling of "targetAssetId"
            EXPECT_EQ(plainJSONEncoder().encodeValue(item).as_object().count("targetAssetId"), 1u);
            EXPECT_FALSE(plainJSONEncoder().encodeValue(item).as_object().contains("target_asset_id"));
        }
    }
}

TEST(ListWidgetData, RoundTripKeepsEveryFieldAndIds) {
    // The first item has an external id and the second only a title, so both sources of an id go
    // through the round trip.
    const auto d = decodeJSON<ListWidgetData>(R"({"type":"list","title":"Todo","totalItems":12,
        "badge":{"text":"3","textSmall":"3","color":"F00","icon":"star","date":"2025-01-01T00:00:00Z"},
        "badges":[{"text":"a"}],"icon":"checklist","iconColor":"00F","url":"https://x.test/l",
        "items":[{"title":"One","externalId":"e1","subtitle":"s","detail":"d","content":"c","icon":"i",
                  "iconColor":"0F0","unread":false,"badge":{"text":"b"},"details":[{"key":"k","value":"v"}],
                  "actions":[{"id":"a","name":"Do","icon":"bolt","confirm":"Sure?","destructive":true}],
                  "url":"https://x.test/1","targetAssetId":"ast_1"},
                 {"title":"Two"}]})");
    const auto back = roundTrip(d);
    EXPECT_EQ(back, d);
    EXPECT_EQ(std::hash<ListWidgetData>{}(back), std::hash<ListWidgetData>{}(d));
    EXPECT_EQ(back.items[0].id(), QStringLiteral("e1"));
    // This id is not part of the output, as the next check shows, so it has to be derived again
    // from the same title.
    EXPECT_EQ(back.items[1].id(), d.items[1].id());
    EXPECT_FALSE(encodeObject(d).at("items").as_array()[1].as_object().contains("id"));
    EXPECT_FALSE(encodeObject(d).contains("type"));
}

// The list module's records carry every field the module draws or hands back, with the ids of the
// payload's items; the icon colour and the target asset stay behind.
TEST(ListWidgetData, ConvertsIntoTheListModulesRecords) {
    // The three items cover the id cases: an empty external id, a title with a url, and the same
    // title without one.
    const auto d = decodeJSON<ListWidgetData>(R"({"title":"Todo","totalItems":12,
        "badge":{"text":"3","textSmall":"3","color":"F00","icon":"star","date":"2025-01-01T00:00:00Z"},
        "badges":[{"text":"a","color":"0F0"}],"icon":"checklist","iconColor":"00F","url":"https://x.test/l",
        "items":[{"title":"One","externalId":"","subtitle":"s","detail":"d","content":"c","icon":"i",
                  "iconColor":"0F0","unread":false,"badge":{"text":"b","date":"2025-01-02T00:00:00Z"},
                  "details":[{"key":"k","value":"v","icon":"tag","type":"text","color":"F00"}],
                  "actions":[{"id":"a","name":"Do","icon":"bolt","confirm":"Sure?","destructive":true}],
                  "url":"https://x.test/1","targetAssetId":"ast_1"},
                 {"title":"Two","url":"https://x.test/2"},
                 {"title":"Two"}]})");
    const panewright::ListData list = d.listData();

    EXPECT_EQ(list.title, QStringLiteral("Todo"));
    EXPECT_EQ(list.totalItems, 12);
    EXPECT_EQ(list.badge,
              (panewright::ListBadge{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("F00"),
                                     QStringLiteral("star"), QStringLiteral("2025-01-01T00:00:00Z")}));
    // Stops the test if the list is absent, since the next line reads through it.
    ASSERT_TRUE(list.badges);
    EXPECT_EQ(list.badges->front().color, QStringLiteral("0F0"));
    EXPECT_EQ(list.icon, QStringLiteral("checklist"));
    EXPECT_EQ(list.iconColor, QStringLiteral("00F"));
    EXPECT_EQ(list.url, QStringLiteral("https://x.test/l"));

    // The loop below indexes both lists by the same position, so a difference in length has to end
    // the test here.
    ASSERT_EQ(list.items.size(), d.items.size());
    // The ids must match position by position, so that an id handed back by the module leads to
    // the payload's item.
    for (std::size_t i = 0; i < d.items.size(); ++i)
        EXPECT_EQ(list.items[i].id(), d.items[i].id()) << i;
    EXPECT_NE(list.items[1].id(), list.items[2].id()) << "the url is part of the id";
    const panewright::ListItem& one = list.items[0];
    EXPECT_EQ(one.id(), QString()) << "an empty external id is the id";
    EXPECT_EQ(one.externalId(), QString());
    EXPECT_EQ(one.subtitle(), QStringLiteral("s"));
    EXPECT_EQ(one.detail(), QStringLiteral("d"));
    EXPECT_EQ(one.content(), QStringLiteral("c"));
    EXPECT_EQ(one.icon(), QStringLiteral("i"));
    // False must arrive as a set value. It differs from the third item, where no flag was sent and
    // none may appear.
    EXPECT_EQ(one.unread(), std::optional<bool>(false));
    ASSERT_TRUE(one.badge());
    EXPECT_EQ(one.badge()->date, QStringLiteral("2025-01-02T00:00:00Z"));
    ASSERT_TRUE(one.details());
    const panewright::KeyValuePair& pair = one.details()->front();
    // The fields are given by position as key, value, icon, type and color. Each has its own text,
    // so two swapped fields would show.
    EXPECT_EQ(pair, panewright::KeyValuePair(QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("tag"),
                                             QStringLiteral("text"), QStringLiteral("F00")));
    EXPECT_EQ(pair.id(), QStringLiteral("k"));
    ASSERT_TRUE(one.actions());
    EXPECT_EQ(one.actions()->front(),
              (panewright::ListItemAction{QStringLiteral("a"), QStringLiteral("Do"), QStringLiteral("bolt"),
                                          QStringLiteral("Sure?"), true}));
    EXPECT_EQ(one.url(), QStringLiteral("https://x.test/1"));
    // Fields missing from the payload stay unset in the record and are not replaced by empty
    // objects.
    EXPECT_FALSE(list.items[2].badge());
    EXPECT_FALSE(list.items[2].details());
    EXPECT_FALSE(list.items[2].unread());

    // Converting the same payload twice must give equal records with equal hashes, so a repeated
    // conversion does not look like a change.
    EXPECT_EQ(list, d.listData());
    EXPECT_EQ(std::hash<panewright::ListData>{}(list), std::hash<panewright::ListData>{}(d.listData()));
}

TEST(RelativeTimeText, TimestampsBecomeRelativeOtherTextStays) {
    const TKDate now = *parseISO8601(u"2025-03-01T12:00:00Z", false);
    // Ages are cut, not rounded: 11:55:00.250 is 4 minutes 59.75 seconds before noon and gives 4m,
    // while 11:55:00 is exactly 5m. The third row crosses a month end and still counts two days.
    // Text that is no timestamp, the empty text included, comes back unchanged.
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"2025-03-01T11:55:00.250Z", "4m ago"},
        {"2025-03-01T11:55:00Z", "5m ago"},
        {"2025-02-27T12:00:00Z", "2d ago"},
        {"tomorrow", "tomorrow"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeTimeText(QString::fromUtf8(c.text), now, QLocale::c(), QTimeZone::utc()),
                  QString::fromUtf8(c.shown))
            << c.text;
}

} // namespace
