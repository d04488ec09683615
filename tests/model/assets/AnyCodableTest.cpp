#include "../widgets/PayloadTesting.h"
#include "FreeFormSeen.h"

#include "model/assets/AnyCodable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

AnyCodable any(std::string_view json) {
    return decodeJSON<AnyCodable>(json);
}
std::string written(const AnyCodable& v) {
    return sharedJSONEncoder().encode(v).toStdString();
}

TEST(AnyCodable, DecodesKindsInOrderAndWritesThemBack) {
    using K = AnyCodable::Kind;
    struct Case {
        const char* json;
        K kind;
        const char* back;
    } cases[] = {
        {"true", K::boolean, "true"},
        {"1", K::integer, "1"},
        {"1.5", K::floating, "1.5E0"},
        {"\"1\"", K::text, "\"1\""},
        {"\"true\"", K::text, "\"true\""},
        {"2.0", K::integer, "2"},
        {"1e3", K::integer, "1000"},
        {"9223372036854775807", K::integer, "9223372036854775807"},
        {"-9223372036854775808", K::integer, "-9223372036854775808"},
        {"9223372036854775808", K::floating, "9.223372036854776E18"},
        {"null", K::null, "null"},
        {"[1,null,\"a\"]", K::list, "[1,null,\"a\"]"},
        {"{}", K::map, "{}"},
        {"[]", K::list, "[]"},
        {R"({"Outer_Key":{"inner_key":[true,2.0]}})", K::map, R"({"Outer_Key":{"inner_key":[true,2]}})"},
    };
    for (const auto& c : cases) {
        const auto v = any(c.json);
        EXPECT_EQ(v.kind(), c.kind) << c.json;
        EXPECT_EQ(written(v), c.back) << c.json;
    }
}

TEST(AnyCodable, EqualityIsStructural) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"1", "1.0", true}, // 1.0 reads as the integer 1
        {"1", "1.5", false},
        {"7", "7", true},
        {"true", "1", false},
        {"true", "true", true},
        {"\"x\"", "\"x\"", true},
        {"\"1\"", "1", false},
        {"1.25", "1.25", true},
        {"null", "null", true},
        {"null", "false", false},
        {"[]", "[]", true},
        {"{}", "{}", true},
        {"[]", "{}", false},
        {"[1,\"a\",null]", "[1,\"a\",null]", true},
        {"[1,2]", "[2,1]", false}, // lists keep their order
        {"[1]", "[1,1]", false},
        {"[1.5]", "[1]", false},
        {R"({"a":1,"b":[true]})", R"({"b":[true],"a":1})", true}, // maps by key
        {R"({"a":1})", R"({"a":1,"b":null})", false},
        {R"({"a":1})", R"({"A":1})", false}, // keys are data
        {R"({"o":{"i":[1,{"x":null}]}})", R"({"o":{"i":[1,{"x":null}]}})", true},
        {R"({"o":{"i":[1,{"x":null}]}})", R"({"o":{"i":[1,{"x":0}]}})", false},
        {R"(["Caf\u00e9"])", R"(["Cafe\u0301"])", true}, // canonically equivalent texts, nested
    };
    for (const auto& c : cases) {
        EXPECT_EQ(any(c.a) == any(c.b), c.equal) << c.a << " vs " << c.b;
        if (c.equal) {
            EXPECT_EQ(std::hash<AnyCodable>{}(any(c.a)), std::hash<AnyCodable>{}(any(c.b))) << c.a;
        }
    }

    EXPECT_FALSE(AnyCodable(qint64(1)) == AnyCodable(1.0)); // an integer never equals a double
    EXPECT_FALSE(AnyCodable(boost::json::array{1}) == AnyCodable(boost::json::array{1.0 + 0.5}));
    const AnyCodable nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(AnyCodable(QStringLiteral("Caf\u00e9")), AnyCodable(QStringLiteral("Cafe\u0301")));
    EXPECT_EQ(AnyCodable(), any("null"));
}

TEST(AnyCodable, HashTellsListsAndMapsApart) {
    const auto h = [](const char* json) { return std::hash<AnyCodable>{}(any(json)); };
    EXPECT_NE(h("[1]"), h("[2,3]"));
    EXPECT_NE(h("[1,2]"), h("[2,1]"));
    EXPECT_NE(h("{\"a\":1}"), h("[]"));
    EXPECT_NE(h("[]"), h("{}"));
    EXPECT_NE(h("1"), h("2"));
    EXPECT_EQ(h("1.0"), h("1"));
    EXPECT_EQ(h(R"({"a":1,"b":2})"), h(R"({"b":2,"a":1})"));
}

TEST(AnyCodable, NonFiniteDoublesRefuseToEncode) {
    EXPECT_THROW(written(AnyCodable(std::numeric_limits<double>::infinity())), EncodingError);
}

TEST(AnyCodable, NumbersPastTheDoubleRangeReadAsNull) {
    // Read from the wire ("1e400") or held in a parsed value, at any depth.
    for (const char* number : {"1e400", "-1.79e309"}) {
        EXPECT_TRUE(any(number).isNull()) << number;
        const std::string json = std::string(R"({"a":[1,)") + number + "]}";
        EXPECT_EQ(written(any(json)), R"({"a":[1,null]})") << number;
    }
    const AnyCodableMap nested{{QStringLiteral("x"), AnyCodable(boost::json::array{1, std::nan("")})}};
    EXPECT_EQ(sharedJSONEncoder().encode(nested), QByteArray(R"({"x":[1,null]})"));
    // A zero with such an exponent is zero.
    EXPECT_EQ(any("0e99999999").intValue(), 0);
    EXPECT_EQ(written(any("[0e400]")), "[0]");
    // The smallest int64 as a double is where texts just below the range land: it stays a double.
    EXPECT_EQ(any("-9223372036854775809").kind(), AnyCodable::Kind::floating);
    EXPECT_EQ(any("-9223372036854775808").intValue(), std::numeric_limits<qint64>::min());
}

TEST(AnyCodable, CopiesMovesAndAssignmentsKeepTheValue) {
    // Scalars and texts of up to 14 bytes are held in place, longer texts, lists and maps shared.
    const struct {
        const char* json;
        bool shared;
    } cases[] = {
        {"null", false},
        {"true", false},
        {"-7", false},
        {"2.5", false},
        {R"("")", false},
        {R"("fourteen bytes")", false},
        {R"("fifteen bytes!!")", true},
        {R"("a text well past the value's own buffer")", true},
        {"[1,[2],{}]", true},
        {R"({"k":{"n":"a text well past the value's own buffer"}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const AnyCodable original = any(c.json);
        const AnyCodable copy = original;
        EXPECT_TRUE(copy == original);
        EXPECT_EQ(written(copy), written(original));
        EXPECT_EQ(copy.sharesStorageWith(original), c.shared);

        AnyCodable moved = copy;
        const AnyCodable taken = std::move(moved);
        EXPECT_TRUE(taken == original);
        EXPECT_TRUE(moved.isNull()); // NOLINT(bugprone-use-after-move): a moved-from value is null
        EXPECT_EQ(written(moved), "null");

        // Over a value of every other kind, by copy and by move, and onto itself.
        for (const auto& other : cases) {
            AnyCodable target = any(other.json);
            target = original;
            EXPECT_TRUE(target == original) << other.json;
            AnyCodable moveTarget = any(other.json);
            AnyCodable source = original;
            moveTarget = std::move(source);
            EXPECT_TRUE(moveTarget == original) << other.json;
        }
        AnyCodable self = original;
        const AnyCodable& alias = self;
        self = alias;
        EXPECT_TRUE(self == original);
    }
    // A text made from a QString reads back whatever its length.
    for (const QString& text : {QString(), QStringLiteral("caf\u00e9"), QStringLiteral("x").repeated(40)})
        EXPECT_EQ(AnyCodable(text).textValue(), text);
}

// Texts, lists and maps read from a document's bytes are kept as bytes and made into a tree when
// asked for: each must read, compare, hash and write as the same value read from the parsed document.
TEST(AnyCodable, ValuesKeptAsBytesActAsTheParsedValue) {
    std::vector<std::string> values = {
        R"("a text past the value's own buffer")",
        R"("quote\" backslash\\ slash/ newline\n tab\t return\r bell\u0007 nul\u0000 end\u001f")",
        R"("caf\u00e9 \u65e5\u672c \ud83d\ude80 e\u0301")",
        R"([])",
        R"({})",
        R"([1,-7,2.0,1e3,-0.0,0.1,0.30000000000000004,1.5e300,5e-324,1.7976931348623157e308])",
        R"([9223372036854775807,9223372036854775808,18446744073709551615,-9223372036854775808])",
        R"([9007199254740993,4.35,-2.5e-8,123456789012345678])",
        R"([true,false,null,"",[[]],[{}]])",
        R"({"na\"me":{"line\nbreak":[1,{"x":null}]},"":"empty name","\u00e9":"\u00e9"})",
        R"({"a":1,"b":{"a":2,"a":[3]},"a":"last"})", // names given twice, nested and outside
        R"({"o":{"i":[[[[[[[[[[["deep"]]]]]]]]]]]}})",
    };
    // A map whose JSON outgrows the room kept for writing it, more than once on the way.
    std::string wide = R"({"before":")" + std::string(3000, 'b') + R"(","numbers":[)";
    for (int i = 0; i < 2000; ++i)
        wide += std::to_string(i * 7919) + ",";
    wide += R"(0.5],"after":")" + std::string(9000, 'a') + R"(\\\"\n"})";
    values.push_back(wide);
    // Past 64 KiB, as a scene's cells are read: their bytes are packed with the document's texts. (Every
    // number here is one the fast parser reads; one it refuses would have the whole document parsed.)
    std::string large = "[";
    for (const auto& v : values)
        large += v + ",";
    large += "\"" + std::string(70 * 1024, 'p') + "\"]";
    const auto read = decodeJSON<std::vector<AnyCodable>>(large);
    const auto small = decodeJSON<std::vector<AnyCodable>>("[" + values[0] + "]");
    ASSERT_EQ(read.size(), values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(values[i].substr(0, 100));
        const AnyCodable parsed(parseJSON(std::string_view(values[i])));
        const AnyCodable& kept = read[i];
        EXPECT_EQ(kept.kind(), parsed.kind());
        EXPECT_TRUE(kept == parsed);
        EXPECT_TRUE(parsed == kept);
        EXPECT_EQ(std::hash<AnyCodable>{}(kept), std::hash<AnyCodable>{}(parsed));
        EXPECT_EQ(written(kept), written(parsed));
        EXPECT_EQ(kept.textValue(), parsed.textValue());
        EXPECT_EQ(JSONEncoder::serialize(kept.json()), JSONEncoder::serialize(parsed.json()));
        // The tree is made once, and a copy makes its own, equal one.
        EXPECT_EQ(&kept.json(), &kept.json());
        const AnyCodable copy = kept;
        EXPECT_TRUE(copy.sharesStorageWith(kept));
        EXPECT_EQ(JSONEncoder::serialize(copy.json()), JSONEncoder::serialize(parsed.json()));
        // A value moved from is null; the value moved to keeps the tree.
        AnyCodable source = kept;
        const auto* tree = &source.json();
        const AnyCodable taken = std::move(source);
        EXPECT_EQ(&taken.json(), tree);
        EXPECT_TRUE(source.isNull()); // NOLINT(bugprone-use-after-move): a moved-from value is null
    }
    EXPECT_TRUE(small[0] == read[0]); // read from a small document alike
    // Unequal values stay apart however they are held.
    EXPECT_FALSE(read[3] == read[4]);
    EXPECT_FALSE(read[0] == read[1]);
    EXPECT_FALSE(read[5] == AnyCodable(parseJSON(std::string_view("[1,-7,2.0,1e3,-0.0,0.1]"))));
}

TEST(AnyCodable, AValueKeptAsBytesMakesOneTreeForThreadsAskingAtOnce) {
    const auto value = decodeJSON<AnyCodable>(R"({"list":[1,2,3],"text":"a text past the buffer"})");
    std::vector<const boost::json::value*> trees(8);
    std::vector<std::thread> threads;
    for (auto& tree : trees)
        threads.emplace_back([&value, &tree] { tree = &value.json(); });
    for (auto& thread : threads)
        thread.join();
    for (const auto* tree : trees)
        EXPECT_EQ(tree, trees.front());
    EXPECT_EQ(JSONEncoder::serialize(*trees.front()), R"({"list":[1,2,3],"text":"a text past the buffer"})");
}

TEST(AnyCodableMap, EqualityComparesValues) {
    const char* withList = R"({"a":[1],"n":null,"m":{"k":[]}})";
    // Decoded apart, a map holding a list, a null and a nested map equals its twin: an unchanged
    // record is seen as unchanged.
    EXPECT_TRUE(decodeJSON<AnyCodableMap>(withList) == decodeJSON<AnyCodableMap>(withList));
    EXPECT_EQ(std::hash<AnyCodableMap>{}(decodeJSON<AnyCodableMap>(withList)),
              std::hash<AnyCodableMap>{}(decodeJSON<AnyCodableMap>(withList)));
    EXPECT_FALSE(decodeJSON<AnyCodableMap>(R"({"a":[1]})") == decodeJSON<AnyCodableMap>(R"({"a":[2]})"));
    const auto map = decodeJSON<AnyCodableMap>(R"({"a":[1]})");
    const auto copy = map;
    EXPECT_TRUE(copy == map);
    EXPECT_TRUE(decodeJSON<AnyCodableMap>(R"({"n":1,"s":"x"})") ==
                decodeJSON<AnyCodableMap>(R"({"s":"x","n":1})"));
    EXPECT_FALSE(decodeJSON<AnyCodableMap>(R"({"n":1})") == decodeJSON<AnyCodableMap>(R"({"n":1,"m":2})"));
    EXPECT_FALSE(decodeJSON<AnyCodableMap>(R"({"n":1})") == decodeJSON<AnyCodableMap>(R"({"m":1})"));

    auto edited = map;
    edited.insert_or_assign(QStringLiteral("b"), AnyCodable(true));
    EXPECT_EQ(map.size(), 1u); // the edit made a private copy
    EXPECT_FALSE(edited == map);
}

TEST(AnyCodableMap, KeysAreDataAndTheHashIgnoresOrder) {
    const auto map = decodeJSON<AnyCodableMap>(R"({"content_updated_at":"x","camelKey":1})");
    EXPECT_TRUE(map.contains(QStringLiteral("content_updated_at")));
    EXPECT_TRUE(map.contains(QStringLiteral("camelKey")));
    const auto out = encodeObject(map);
    EXPECT_TRUE(out.contains("camelKey"));
    EXPECT_EQ(std::hash<AnyCodableMap>{}(decodeJSON<AnyCodableMap>(R"({"a":1,"b":"x"})")),
              std::hash<AnyCodableMap>{}(decodeJSON<AnyCodableMap>(R"({"b":"x","a":1})")));
    EXPECT_FALSE(decodes<AnyCodableMap>("[1]"));
}

TEST(AnyCodableMap, HoldsEachKeyOnceInKeyOrder) {
    auto keys = [](const AnyCodableMap& map) {
        QStringList out;
        for (const auto& [key, value] : map)
            out << key + u'=' + QString::fromStdString(written(value));
        return out.join(u',');
    };
    // Of a name the document gives twice the last value holds, from bytes and from a parsed document
    // alike; entries come in key order whatever the document's.
    EXPECT_EQ(keys(decodeJSON<AnyCodableMap>(R"({"b":1,"a":2,"b":3,"c":4})")), QStringLiteral("a=2,b=3,c=4"));
    const auto parsed = parseJSON(QByteArrayLiteral(R"({"b":1,"a":2,"b":3})"));
    EXPECT_EQ(keys(ValueReader(parsed, sharedJSONDecoder().options(), {}).decode<AnyCodableMap>()),
              QStringLiteral("a=2,b=3"));
    // The same past the sixteen entries sorted in place.
    std::string wide = R"({"k19":"first")";
    for (int i = 20; i-- > 0;)
        wide += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    const auto wideMap = decodeJSON<AnyCodableMap>(wide + "}");
    ASSERT_EQ(wideMap.size(), 20u);
    EXPECT_EQ(wideMap.begin()->first, QStringLiteral("k0"));
    EXPECT_EQ(wideMap.find(QStringLiteral("k19"))->intValue(), 19);
    // Built from a list, the first value of a key holds, as a std::map built so keeps it.
    const AnyCodableMap listed{{QStringLiteral("y"), AnyCodable(qint64(1))},
                               {QStringLiteral("x"), AnyCodable(qint64(2))},
                               {QStringLiteral("y"), AnyCodable(qint64(3))}};
    EXPECT_EQ(keys(listed), QStringLiteral("x=2,y=1"));
    EXPECT_EQ(keys(AnyCodableMap()), QString());
    EXPECT_EQ(AnyCodableMap().find(QStringLiteral("x")), nullptr);

    // Edits keep the order and make a private copy; erasing a key that is not there changes nothing.
    AnyCodableMap edited = listed;
    edited.insert_or_assign(QStringLiteral("a"), AnyCodable(true));
    edited.insert_or_assign(QStringLiteral("z"), AnyCodable(false));
    edited.insert_or_assign(QStringLiteral("x"), AnyCodable(QStringLiteral("t")));
    EXPECT_EQ(keys(edited), QStringLiteral("a=true,x=\"t\",y=1,z=false"));
    edited.erase(QStringLiteral("y"));
    edited.erase(QStringLiteral("q"));
    EXPECT_EQ(keys(edited), QStringLiteral("a=true,x=\"t\",z=false"));
    EXPECT_EQ(keys(listed), QStringLiteral("x=2,y=1"));
    ASSERT_NE(edited.find(QStringLiteral("z")), nullptr);
    EXPECT_EQ(edited.find(QStringLiteral("z"))->boolValue(), false);
    EXPECT_FALSE(edited.contains(QStringLiteral("y")));

    // A map decoded from names given twice holds fewer entries than its members: it reads, compares,
    // hashes and edits as the map without the repeats.
    auto repeated = decodeJSON<AnyCodableMap>(R"({"b":1,"a":2,"b":3})");
    const auto plain = decodeJSON<AnyCodableMap>(R"({"a":2,"b":3})");
    EXPECT_TRUE(repeated == plain);
    EXPECT_EQ(hashOf(repeated), hashOf(plain));
    repeated.insert_or_assign(QStringLiteral("c"), AnyCodable(qint64(5)));
    EXPECT_EQ(keys(repeated), QStringLiteral("a=2,b=3,c=5"));
    // Erased down to nothing and filled again.
    for (const char* key : {"a", "b", "c"})
        repeated.erase(QString::fromLatin1(key));
    EXPECT_TRUE(repeated.empty());
    EXPECT_TRUE(repeated == AnyCodableMap());
    EXPECT_EQ(hashOf(repeated), hashOf(AnyCodableMap()));
    repeated.insert_or_assign(QStringLiteral("n"), AnyCodable());
    EXPECT_EQ(keys(repeated), QStringLiteral("n=null"));
}

// A map read from a document's bytes is kept as its JSON until its entries are looked at: it must
// act as the map read from the parsed document, before and after, in every copy, and under edits.
TEST(AnyCodableMap, AMapKeptAsBytesActsAsTheParsedMap) {
    struct Record {
        AnyCodableMap fields;
        static Record decode(const KeyedReader& r) { return {r.decode<AnyCodableMap>("fields")}; }
    };
    const std::string fields =
        R"({"priority":3,"owner_name":"Ada Lovelace","done":true,"labels":["café","ops"],)"
        R"("config":{"interval_seconds":3600,"prompt":"a prompt past the buffer"},"estimate":2.5})";
    // Past 64 KiB, as a scene's cells are read.
    std::string large = "[";
    for (int i = 0; i < 400; ++i)
        large += R"({"fields":)" + fields + R"(,"pad":")" + std::string(200, 'p') + R"("},)";
    large +=
        R"({"fields":{"estimate":2.5,"config":{"prompt":"a prompt past the buffer","interval_seconds":3600},)"
        R"("labels":["café","ops"],"done":true,"owner_name":"Ada Lovelace","priority":3}}])";
    const auto read = decodeJSON<std::vector<Record>>(large);
    ASSERT_EQ(read.size(), 401u);
    const auto parsedDocument = parseJSON(std::string_view(fields));
    const auto parsed =
        ValueReader(parsedDocument, sharedJSONDecoder().options(), {}).decode<AnyCodableMap>();

    const AnyCodableMap& kept = read[0].fields;
    const AnyCodableMap& reordered = read[400].fields; // the same map, its members in another order
    EXPECT_EQ(kept.size(), 6u);
    EXPECT_TRUE(kept == read[1].fields);
    EXPECT_TRUE(kept == reordered);
    EXPECT_TRUE(reordered == parsed);
    EXPECT_TRUE(parsed == kept);
    EXPECT_EQ(std::hash<AnyCodableMap>{}(kept), std::hash<AnyCodableMap>{}(parsed));
    EXPECT_EQ(std::hash<AnyCodableMap>{}(reordered), std::hash<AnyCodableMap>{}(parsed));
    EXPECT_EQ(sharedJSONEncoder().encode(kept), sharedJSONEncoder().encode(parsed));

    // A copy made before its original is looked into, and one made after, which shares its entries.
    const AnyCodableMap before = kept;
    ASSERT_NE(kept.find(QStringLiteral("config")), nullptr);
    EXPECT_EQ(kept.find(QStringLiteral("priority"))->intValue(), 3);
    EXPECT_EQ(kept.find(QStringLiteral("owner_name"))->textValue(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(kept.find(QStringLiteral("missing")), nullptr);
    const AnyCodableMap after = kept;
    EXPECT_EQ(after.begin(), kept.begin());
    EXPECT_NE(before.begin(), kept.begin());
    QStringList keys;
    for (const auto& [key, value] : before)
        keys << key;
    EXPECT_EQ(keys.join(u','), QStringLiteral("config,done,estimate,labels,owner_name,priority"));
    EXPECT_TRUE(before == after);
    EXPECT_TRUE(*before.find(QStringLiteral("config")) == *parsed.find(QStringLiteral("config")));

    // An edit makes a private copy and leaves the others as they were.
    AnyCodableMap edited = read[2].fields;
    edited.insert_or_assign(QStringLiteral("priority"), AnyCodable(qint64(1)));
    edited.erase(QStringLiteral("labels"));
    EXPECT_EQ(edited.size(), 5u);
    EXPECT_EQ(edited.find(QStringLiteral("priority"))->intValue(), 1);
    EXPECT_FALSE(edited == read[2].fields);
    EXPECT_TRUE(read[2].fields == parsed);
    EXPECT_EQ(read[2].fields.find(QStringLiteral("priority"))->intValue(), 3);
    AnyCodableMap reassigned = read[3].fields;
    reassigned = edited;
    EXPECT_TRUE(reassigned == edited);
    AnyCodableMap moved = read[4].fields;
    const AnyCodableMap taken = std::move(moved);
    EXPECT_TRUE(taken == parsed);
    EXPECT_TRUE(moved.empty()); // NOLINT(bugprone-use-after-move): a moved-from map is empty

    // Threads looking into one map at once see one set of entries.
    const AnyCodableMap& shared = read[5].fields;
    std::vector<const AnyCodableMap::Entry*> seen(8);
    std::vector<std::thread> threads;
    for (auto& entries : seen)
        threads.emplace_back([&shared, &entries] {
            entries = shared.find(QStringLiteral("done")) ? shared.begin() : nullptr;
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto* entries : seen)
        EXPECT_EQ(entries, seen.front());
    EXPECT_NE(seen.front(), nullptr);
}

} // namespace

// A document's free-form values read from its bytes (the fast parser's tape, the values kept as their
// bytes) and from its parsed tree are the same values: the same entries, the same numbers to the
// bit, equal and hashed alike.
TEST(AnyCodable, TheBytesAndTheTreeOfADocumentReadAlike) {
    const std::string documents[] = {
        // A name behind a byte order mark is that name again.
        R"({"\uFEFFurl":"https://evil.example","url":"https://good.example"})",
        R"({"url":"https://good.example","\uFEFFurl":"https://evil.example"})",
        "{\"\xEF\xBB\xBFurl\":\"raw mark\",\"url\":\"plain\",\"n\":1}",
        R"({"\uFEFF":1,"":2,"\uFEFF\uFEFFk":3,"\uFEFFk":4})",
        R"({"m":{"\uFEFFk":1,"k":2},"l":[{"\uFEFFa":true,"a":false}]})",
        // A name given twice in the same bytes, and once behind a mark between them: a parsed
        // document holds the twice-given one where it came first, so the marked one comes last.
        R"({"url":"first","\uFEFFurl":"marked","url":"last"})",
        R"({"a0":0,"a1":1,"a2":2,"a3":3,"a4":4,"a5":5,"a6":6,"a7":7,"a8":8,"a9":9,"b0":0,"b1":1,"b2":2,
            "url":"first","b3":3,"b4":4,"\uFEFFurl":"marked","b5":5,"b6":6,"url":"last"})",
        // Numbers a conversion that is not correctly rounded reads an ulp or two off.
        R"({"n":4503599627370495.5})",
        R"({"n":179234e041})",
        R"([4503599627370495.5,179234e041,2.2250738585072011e-308,0.1,1e23,8.98846567431158e307,
            9007199254740993.5,7.0e-10,1.7976931348623157e308,4.9406564584124654e-324,
            2.4703282292062328e-324,123456789012345678901234567890,0.30000000000000004,
            1.00000000000000011102230246251565404236316680908203126,-0.0,1e-320,
            4.35,-2.5e-8,3.141592653589793238462643383279])",
        R"({"a":[1.5e300,{"b":5e-324}],"c":2.0,"d":1e3,"e":-9223372036854775809})",
    };
    for (const std::string& doc : documents) {
        SCOPED_TRACE(doc);
        const auto tree = parseJSON(std::string_view(doc));
        const auto fromTree = ValueReader(tree, sharedJSONDecoder().options(), {}).decode<AnyCodable>();
        const auto fromBytes = decodeJSON<AnyCodable>(doc);
        // Inside a large document, as a scene's cells are read.
        const auto inLarge =
            decodeJSON<std::vector<AnyCodable>>("[" + doc + ",\"" + std::string(70 * 1024, 'p') + "\"]");
        ASSERT_EQ(inLarge.size(), 2u);
        for (const AnyCodable* bytes : {&fromBytes, &inLarge[0]}) {
            EXPECT_EQ(seen(*bytes), seen(fromTree));
            EXPECT_TRUE(*bytes == fromTree);
            EXPECT_EQ(std::hash<AnyCodable>{}(*bytes), std::hash<AnyCodable>{}(fromTree));
            EXPECT_EQ(written(*bytes), written(fromTree));
        }
        if (!tree.is_object())
            continue;
        const auto mapFromTree = ValueReader(tree, sharedJSONDecoder().options(), {}).decode<AnyCodableMap>();
        const auto mapFromBytes = decodeJSON<AnyCodableMap>(doc);
        const auto mapsInLarge = decodeJSON<std::vector<AnyCodableMap>>("[" + doc + ",{\"p\":\"" +
                                                                        std::string(70 * 1024, 'p') + "\"}]");
        ASSERT_EQ(mapsInLarge.size(), 2u);
        for (const AnyCodableMap* bytes : {&mapFromBytes, &mapsInLarge[0]}) {
            EXPECT_EQ(seen(*bytes), seen(mapFromTree));
            EXPECT_TRUE(*bytes == mapFromTree);
            EXPECT_EQ(std::hash<AnyCodableMap>{}(*bytes), std::hash<AnyCodableMap>{}(mapFromTree));
            EXPECT_EQ(sharedJSONEncoder().encode(*bytes), sharedJSONEncoder().encode(mapFromTree));
        }
    }
    // The name behind the mark is the name: the later value holds, whichever is marked.
    const auto map = decodeJSON<AnyCodableMap>(documents[0]);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.find(QStringLiteral("url"))->textValue(), QStringLiteral("https://good.example"));
    // Read correctly rounded: the double nearest the decimal number.
    EXPECT_EQ(decodeJSON<AnyCodable>("4503599627370495.5").doubleValue(), 4503599627370495.5);
    EXPECT_EQ(AnyCodable(parseJSON(std::string_view("179234e041"))).doubleValue(), 179234e041);
}
