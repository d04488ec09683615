/*
 * Pins down how a JSON envelope becomes a WidgetData, which holds one payload of one kind, and how
 * that value is encoded, compared, hashed and asked for its link. Decoding goes by the type word
 * first; an unknown word leads to the nested view, then to the shape of items or pairs, and at
 * last to the unknown kind. A payload rescued by its shape sits wrapped inside a
 * WidgetDataFallback. The closing tests walk through the kinds by index and check that copied
 * cells share one payload.
 */
#include "../widgets/PayloadTesting.h"

#include "model/assets/CellPayload.h"
#include "model/assets/WidgetData.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

using K = WidgetData::Kind;

WidgetData envelope(std::string_view json) {
    return decodeJSON<WidgetData>(json);
}

TEST(WidgetData, DecodingOrder) {
    struct Case {
        const char* json;
        std::optional<K> kind; // none: the envelope fails
        // Kind inside the fallback; left empty where the result is no fallback.
        std::optional<K> wrapped;
    } cases[] = {
        {R"({"type":"key_value","pairs":[{"key":"a","value":"1"}]})", K::keyValue, {}},
        {R"({"type":"keyValue","pairs":[{"key":"a","value":"1"}]})", K::fallback, K::keyValue},
        {R"({"type":"scene3d","url":"https://s"})", K::unknown, {}},
        {R"({"type":"scene_3d","url":"https://s"})", K::scene3d, {}},
        {R"({"type":"todo","items":[{"title":"a"}]})", K::fallback, K::list},
        {R"({"type":"todo","items":[]})", K::unknown, {}},
        {R"({"type":"todo","items":[{"nope":1}],"pairs":[{"key":"a","value":"1"}]})", K::fallback,
         K::keyValue},
        {R"({"type":"todo","items":[],"pairs":[]})", K::unknown, {}},
        {R"({"type":"todo","items":null})", K::unknown, {}},
        {R"({"type":"todo"})", K::unknown, {}},
        {R"({"type":"list","items":[3]})", std::nullopt, {}},
        {R"({"type":"list"})", std::nullopt, {}},
        {R"({"type":"metric","value":1,"label":"x"})", std::nullopt, {}},
        {R"({"type":"key_value","pairs":[{"key":"a"}]})", K::keyValue, {}},
        {R"({"type":"status"})", K::status, {}},
        {R"({"items":[{"title":"a"}]})", std::nullopt, {}},
        {R"({"type":5})", std::nullopt, {}},
        {R"("list")", std::nullopt, {}},
        {R"({"type":"List","items":[{"title":"a"}]})", K::fallback, K::list},
        {R"({"type":"chart","chartType":"bar","series":[],"view":{"type":"web"}})", K::chart, {}},
        {R"({"type":"web","url":"https://outer","view":{"type":"web","url":"https://inner"}})", K::web, {}},
        {R"({"type":"document","content":"c","view":{"type":"web","url":"https://v"}})", K::web, {}},
        {R"({"type":"document","sourceUrl":null,"content":"c","view":{"type":"web","url":"https://v"}})",
         K::document,
         {}},
        {R"({"type":"anything","view":{"type":"web","url":"https://v"}})", K::web, {}},
        {R"({"type":"anything","view":"web"})", K::unknown, {}},
        {R"({"type":"table","headers":[],"rows":[],"view":{"type":"chart"}})", K::table, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        if (!c.kind) {
            EXPECT_THROW((void)envelope(c.json), DecodingError);
            continue;
        }
        const auto w = envelope(c.json);
        EXPECT_EQ(w.kind(), *c.kind);
        if (c.wrapped) {
            ASSERT_TRUE(w.as<WidgetDataFallback>());
            EXPECT_EQ(w.as<WidgetDataFallback>()->wrapped->kind(), *c.wrapped);
        }
    }
}

// A web view found in the envelope brings its own url and title but can borrow the envelope's
// items if it has none.
TEST(WidgetData, ProjectedPageTakesOuterItems) {
    const auto page = envelope(R"({"type":"document","content":"c","items":[{"title":"outer"}],
        "view":{"type":"web","url":"https://v","title":"Page"}})");
    const auto* web = page.as<WebWidgetData>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->url, QStringLiteral("https://v"));
    ASSERT_TRUE(web->items);
    EXPECT_EQ(web->items->at(0).title(), QStringLiteral("outer"));

    const auto own = envelope(
        R"({"type":"x","items":[{"title":"outer"}],"view":{"type":"web","url":"u","items":[{"title":"inner"}]}})");
    EXPECT_EQ(own.as<WebWidgetData>()->items->at(0).title(), QStringLiteral("inner"));

    // Outer items that don't decode are left off and don't fail the page.
    const auto badOuter = envelope(R"({"type":"x","items":[{"nope":1}],"view":{"type":"web","url":"u"}})");
    ASSERT_TRUE(badOuter.as<WebWidgetData>());
    EXPECT_FALSE(badOuter.as<WebWidgetData>()->items);

    // An envelope that is already a web page keeps its own url and ignores the view.
    const auto outerWeb =
        envelope(R"({"type":"web","url":"https://outer","view":{"type":"web","url":"https://inner"}})");
    EXPECT_EQ(outerWeb.as<WebWidgetData>()->url, QStringLiteral("https://outer"));
}

TEST(WidgetData, Encoding) {
    const auto rescued = envelope(R"({"type":"todo","title":"T","items":[{"title":"a"}]})");
    const auto o = encodeObject(rescued);
    EXPECT_EQ(o.at("type").as_string(), "list");
    EXPECT_EQ(roundTrip(rescued).kind(), K::list);

    // An unknown widget keeps its type word alone; depth is lost on writing.
    const auto unknown = envelope(R"({"type":"hologram","depth":3})");
    EXPECT_EQ(sharedJSONEncoder().encode(unknown).toStdString(), R"({"type":"hologram"})");

    const auto console = envelope(R"({"type":"console","sessions":[{"id":"s1"}]})");
    EXPECT_EQ(sharedJSONEncoder().encode(console).toStdString(),
              R"({"type":"console","sessions":[{"id":"s1"}]})");

    const auto kv = envelope(R"({"type":"key_value","pairs":[{"key":"a","value":"1"}]})");
    EXPECT_EQ(encodeObject(kv).at("type").as_string(), "key_value");
    EXPECT_EQ(roundTrip(kv), kv);

    const auto scene = envelope(R"({"type":"scene_3d","url":"u"})");
    EXPECT_EQ(encodeObject(scene).at("type").as_string(), "scene_3d");
}

TEST(WidgetData, EqualityAndHashFollowTheCase) {
    // Filled in by QString::arg, so the values below differ in their type word and in nothing
    // else.
    const char* items = R"({"type":"%1","items":[{"title":"a"}]})";
    auto withType = [&](const char* type) {
        return envelope(QString::fromUtf8(items).arg(QString::fromUtf8(type)).toStdString());
    };
    const auto list = withType("list");
    const auto todo = withType("todo");
    const auto todo2 = withType("todo");
    const auto tasks = withType("tasks");
    EXPECT_EQ(todo, todo2);
    EXPECT_EQ(std::hash<WidgetData>{}(todo), std::hash<WidgetData>{}(todo2));
    EXPECT_NE(todo, tasks);
    // Checked from both sides, since a fallback must not equal the list it wraps, whichever stands
    // on the left.
    EXPECT_NE(todo, list);
    EXPECT_NE(list, todo);
    EXPECT_NE(std::hash<WidgetData>{}(todo), std::hash<WidgetData>{}(list));
    EXPECT_EQ(envelope(R"({"type":"zz"})"), envelope(R"({"type":"zz"})"));
    EXPECT_NE(envelope(R"({"type":"zz"})"), envelope(R"({"type":"yy"})"));
}

// The link comes from the field that suits the kind: a document answers with sourceUrl "d" and
// passes over url "no". A rescued list still has its link, whereas video, plan and unknown widgets
// give none even with a url present.
TEST(WidgetData, LinkURL) {
    struct Case {
        const char* json;
        std::optional<const char*> link;
    } cases[] = {
        {R"({"type":"table","headers":[],"rows":[],"url":"t"})", "t"},
        {R"({"type":"table","headers":[],"rows":[]})", std::nullopt},
        {R"({"type":"status","url":"s"})", "s"},
        {R"({"type":"document","sourceUrl":"d","url":"no"})", "d"},
        {R"({"type":"image","url":"i"})", "i"},
        {R"({"type":"record","url":"r"})", "r"},
        {R"({"type":"todo","items":[{"title":"a"}],"url":"f"})", "f"},
        {R"({"type":"video","url":"v","title":"t"})", std::nullopt},
        {R"({"type":"plan","title":"p","steps":[],"url":"p"})", std::nullopt},
        {R"({"type":"jobs","items":[]})", std::nullopt},
        {R"({"type":"hologram","url":"h"})", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto link = envelope(c.json).linkURL();
        EXPECT_EQ(link.has_value(), c.link.has_value()) << c.json;
        if (link && c.link) {
            EXPECT_EQ(*link, QString::fromUtf8(*c.link)) << c.json;
        }
    }
}

// Each kind is held as itself: read back as that kind alone, by kind, by type and by visit.
template <std::size_t... I> void expectEveryKindHeldAsItself(std::index_sequence<I...>) {
    const auto one = [](auto index) {
        // The index travels in the argument's type, which lets it serve as a template argument
        // inside the lambda.
        constexpr std::size_t i = decltype(index)::value;
        using T = std::tuple_element_t<i, WidgetData::Kinds>;
        T payload{};
        if constexpr (std::is_same_v<T, WidgetDataFallback>)
            payload.wrapped = std::make_shared<const WidgetData>(WidgetData::unknown(QStringLiteral("x")));
        const WidgetData data(payload);
        // The enum and the Kinds tuple must list the kinds in the same order, or this cast names
        // the wrong kind.
        EXPECT_EQ(data.kind(), static_cast<K>(i));
        // A failure here leaves only the lambda, so the remaining kinds are still tried.
        ASSERT_NE(data.as<T>(), nullptr) << i;
        EXPECT_TRUE(*data.as<T>() == payload) << i;
        const std::size_t others = ((I != i && data.is<std::tuple_element_t<I, WidgetData::Kinds>>()) + ...);
        EXPECT_EQ(others, 0u) << i;
        EXPECT_TRUE(data.visit([](const auto& p) { return std::is_same_v<std::decay_t<decltype(p)>, T>; }))
            << i;
        EXPECT_EQ(WidgetData(payload), data) << i;
        EXPECT_EQ(std::hash<WidgetData>{}(WidgetData(payload)), std::hash<WidgetData>{}(data)) << i;
    };
    (one(std::integral_constant<std::size_t, I>{}), ...);
}

TEST(WidgetData, EveryKindIsHeldAsItself) {
    expectEveryKindHeldAsItself(std::make_index_sequence<WidgetData::kKindCount>{});
}

TEST(WidgetData, ACellsCopiesShareOnePayloadThatIsNeverChangedInPlace) {
    CellPayload cell = envelope(R"({"type":"status","state":"healthy"})");
    const CellPayload copy = cell;
    ASSERT_TRUE(copy);
    // Compares addresses, not contents: copy and cell point at the very same payload.
    EXPECT_EQ(copy->as<StatusWidgetData>(), cell->as<StatusWidgetData>());
    EXPECT_EQ(copy, cell);

    // Assignment gives the cell a new payload and leaves the old one to copy, which still reads
    // healthy below.
    cell = envelope(R"({"type":"status","state":"degraded"})");
    EXPECT_NE(copy, cell);
    EXPECT_EQ(copy->as<StatusWidgetData>()->state, QStringLiteral("healthy"));

    CellPayload taken = std::move(cell);
    EXPECT_FALSE(cell); // NOLINT: a payload moved from holds none
    EXPECT_EQ(taken->as<StatusWidgetData>()->state, QStringLiteral("degraded"));
    EXPECT_NE(taken, CellPayload());
    EXPECT_EQ(CellPayload(), CellPayload(std::nullopt));
    taken.reset();
    EXPECT_EQ(taken, CellPayload());
    EXPECT_EQ(std::hash<WidgetData>{}(*copy),
              std::hash<WidgetData>{}(envelope(R"({"type":"status","state":"healthy"})")));
}

} // namespace
