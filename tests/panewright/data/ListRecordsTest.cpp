/*
 * Checks the list records on their way from JSON to objects and back, and the id that an item
 * works out for itself. The id is the external id when one is present, else a digest that depends
 * on title and url; an id key in the JSON has no say in it. Reading is strict about required
 * fields and types, but passes over unknown keys and takes null as absent. The round trip ties
 * reading, writing, equality and hashing together on one list with filled, empty and absent
 * fields.
 */
#include "panewright/data/ItemIdentity.h"
#include "panewright/data/ListJson.h"

#include <gtest/gtest.h>

using namespace panewright;

namespace {

// The literal's own length is used, so a zero byte inside it would not cut the JSON short.
QByteArray operator""_j(const char* text, std::size_t size) {
    return QByteArray(text, static_cast<qsizetype>(size));
}

} // namespace

TEST(ListItemIdentity, FollowsTheExternalIdElseTheTitleAndUrl) {
    const ListItem plain(QStringLiteral("Buy milk"));
    EXPECT_TRUE(plain.id().startsWith(QStringLiteral("item-")));
    // The prefix has five characters, so a larger size shows that something follows it.
    EXPECT_GT(plain.id().size(), 5);
    // The same digest the application's items have always used.
    EXPECT_EQ(plain.id(), QStringLiteral("item-5454287321951276972"));
    EXPECT_EQ(ListItem(QStringLiteral("Buy milk"), std::nullopt).id(), plain.id());

    // An external id that is present but empty still wins: the id is then empty, with no fallback
    // to the digest.
    EXPECT_EQ(ListItem(QStringLiteral("Buy milk"), QString()).id(), QString());
    EXPECT_EQ(ListItem(QStringLiteral("Buy milk"), QStringLiteral("ext-1")).id(), QStringLiteral("ext-1"));

    // Everything but title and url is fixed, and the external id is absent, so two ids can differ
    // through these two alone.
    const auto withUrl = [](const char* title, std::optional<QString> url) {
        return ListItem(QString::fromUtf8(title), std::nullopt, QStringLiteral("sub"), std::nullopt,
                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                        std::move(url))
            .id();
    };
    EXPECT_EQ(withUrl("A", QStringLiteral("https://x")), withUrl("A", QStringLiteral("https://x")));
    EXPECT_NE(withUrl("A", QStringLiteral("https://x")), withUrl("A", QStringLiteral("https://y")));
    EXPECT_NE(withUrl("A", QString()), withUrl("A", std::nullopt)); // an empty url is a url
    // Simply joined, both pairs would read "abc"; the ids must still differ, so the place where
    // the title ends has to count.
    EXPECT_NE(withUrl("ab", QStringLiteral("c")), withUrl("a", QStringLiteral("bc")));
    // A precomposed letter and its decomposed form are one text.
    EXPECT_EQ(withUrl("Caf\xc3\xa9", std::nullopt), withUrl("Cafe\xcc\x81", std::nullopt));
}

TEST(ListJson, ReadsByTheRules) {
    struct Case {
        const char* name;
        QByteArray json;
        bool reads;
    };
    // Null passes for an optional field such as unread but fails for items, which must be there.
    // One item without a title fails the whole list, even after a good item.
    const Case cases[] = {
        {"no items", R"({"title":"T"})"_j, false},
        {"items null", R"({"items":null})"_j, false},
        {"items not an array", R"({"items":{}})"_j, false},
        {"empty items", R"({"items":[]})"_j, true},
        {"item without title", R"({"items":[{"title":"a"},{"subtitle":"b"}]})"_j, false},
        {"unread is a number", R"({"items":[{"title":"a","unread":1}]})"_j, false},
        {"unread null", R"({"items":[{"title":"a","unread":null}]})"_j, true},
        {"subtitle a number", R"({"items":[{"title":"a","subtitle":3}]})"_j, false},
        {"details an object", R"({"items":[{"title":"a","details":{}}]})"_j, false},
        {"badge without text", R"({"items":[{"title":"a","badge":{"color":"F00"}}]})"_j, false},
        {"action without icon", R"({"items":[{"title":"a","actions":[{"id":"x","name":"X"}]}]})"_j, false},
        {"pair without value", R"({"items":[{"title":"a","details":[{"key":"k"}]}]})"_j, false},
        {"totalItems integer", R"({"items":[],"totalItems":40})"_j, true},
        {"totalItems fraction", R"({"items":[],"totalItems":4.5})"_j, false},
        {"totalItems text", R"({"items":[],"totalItems":"4"})"_j, false},
        {"unknown keys", R"({"items":[{"title":"a","colour":1}],"extra":[1]})"_j, true},
        {"not JSON", R"({"items":[)"_j, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reads)
            EXPECT_NO_THROW(fromJson<ListData>(c.json));
        else
            EXPECT_THROW(fromJson<ListData>(c.json), JsonError);
    }

    // That reading does not throw says nothing about what null became: the optionals must be
    // empty, not false or an empty text.
    const ListData data = fromJson<ListData>(R"({"items":[{"title":"a","unread":null,"subtitle":null}]})"_j);
    EXPECT_FALSE(data.items[0].unread().has_value());
    EXPECT_FALSE(data.items[0].subtitle().has_value());
    EXPECT_EQ(fromJson<ListData>(R"({"items":[],"totalItems":40})"_j).totalItems, 40);

    const KeyValuePair pair = fromJson<KeyValuePair>(R"({"key":"Owner","value":"Ana"})"_j);
    // The JSON gives the pair no id; it answers with its key.
    EXPECT_EQ(pair.id(), QStringLiteral("Owner"));
}

TEST(ListJson, AnIdKeyIsIgnoredAndNeverWritten) {
    const ListItem read = fromJson<ListItem>(R"({"title":"Buy milk","id":"mine"})"_j);
    // The id "mine" is dropped, so the item has the id that its title alone would give.
    EXPECT_EQ(read.id(), ListItem(QStringLiteral("Buy milk")).id());
    const ListItem external = fromJson<ListItem>(R"({"title":"a","externalId":"e1","id":"mine"})"_j);
    EXPECT_EQ(external.id(), QStringLiteral("e1"));
    // Both quotes belong to the search, so the key externalId does not match. An action's id key
    // would, which is why this item has no actions.
    EXPECT_FALSE(toJson(external).contains("\"id\""));
    EXPECT_FALSE(toJson(KeyValuePair(QStringLiteral("k"), QStringLiteral("v"))).contains("\"id\""));
}

TEST(ListJson, WritesWhatItReadsBack) {
    ListBadge badge{QStringLiteral("3"), QStringLiteral("3s"), QStringLiteral("F00"), QStringLiteral("bolt"),
                    QStringLiteral("2024-03-05T10:15:30Z")};
    ListItemAction action{QStringLiteral("todolist_toggle"), QStringLiteral("Done"), QStringLiteral("circle"),
                          QStringLiteral("Sure?"), false};
    ListData data;
    // The first item sets every field, two of them to empty text, the second sets the title alone,
    // and the third has empty lists.
    data.items.emplace_back(
        QStringLiteral("First \u00e9"), QStringLiteral("e1"), QString(), QStringLiteral("d"), QString(),
        QStringLiteral("circle"), false, badge,
        std::vector{KeyValuePair(QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("i"), std::nullopt,
                                 QStringLiteral("0F0"))},
        std::vector{action}, QStringLiteral("https://x"));
    data.items.emplace_back(QStringLiteral("Second"));
    data.items.emplace_back(QStringLiteral("Third"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, std::vector<KeyValuePair>{},
                            std::vector<ListItemAction>{});
    data.title = QStringLiteral("List");
    // This is above 2147483647, so a total narrowed to 32 bits on the way would not come back
    // equal.
    data.totalItems = 9000000000LL;
    data.badge = badge;
    data.badges = std::vector{badge, ListBadge{QStringLiteral("x"), {}, {}, {}, {}}};
    data.icon = QStringLiteral("list");
    data.iconColor = QStringLiteral("#123");
    data.url = QStringLiteral("https://list");

    const QByteArray json = toJson(data);
    // Absent fields are left out, not written as null. The search takes in the whole output, so no
    // text in the data may contain that word.
    EXPECT_FALSE(json.contains("null"));
    const ListData back = fromJson<ListData>(json);
    EXPECT_EQ(back, data);
    // Equal lists must hash alike, or a hash container could not find the one it holds.
    EXPECT_EQ(std::hash<ListData>{}(back), std::hash<ListData>{}(data));
    // Empty lists stay distinct from absent ones.
    EXPECT_TRUE(back.items[2].details().has_value());
    EXPECT_FALSE(back.items[1].details().has_value());

    ListData other = data;
    // An empty external id in place of an absent one is enough to make the two lists unequal.
    other.items[1] = ListItem(QStringLiteral("Second"), QStringLiteral(""));
    EXPECT_NE(other, data);
}
