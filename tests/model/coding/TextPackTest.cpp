/*
 * Checks a pack of four optional texts: setting one leaves the others alone, equality and hash
 * follow content, and packs decoded from one large JSON document stay independent although their
 * bytes lie side by side. texts() turns a pack into optional QStrings, the form in which whole
 * packs are compared. The last test decodes through Packed, then changes, erases and copies packs
 * to see that the remaining ones keep their texts.
 */
#include "model/coding/TextPack.h"

#include "model/coding/CodingJSON.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvik::model;

namespace {

using Pack = TextPack<4>;

// The view does not own its bytes, so callers pass literals, which outlive it. An empty literal
// gives a present, empty text, not an absent one.
std::optional<std::string_view> bytes(const char* text) {
    return std::string_view(text);
}

// Every text of a pack, as optional QStrings.
std::vector<std::optional<QString>> texts(const Pack& p) {
    // Null and empty QStrings compare equal, so only the optional tells an absent text from an
    // empty one.
    std::vector<std::optional<QString>> out;
    for (std::size_t i = 0; i < 4; ++i)
        out.push_back(p.optional(i));
    return out;
}

TEST(TextPack, SetsEachTextInAnyOrderWithoutTouchingTheOthers) {
    Pack p;
    EXPECT_EQ(texts(p), (std::vector<std::optional<QString>>(4)));
    p.set(2, bytes("middle"));
    p.set(0, bytes("first"));
    p.set(3, std::optional<QString>(QStringLiteral("\u00e9 \U0001F600")));
    p.set(1, bytes(""));
    EXPECT_EQ(texts(p), (std::vector<std::optional<QString>>{QStringLiteral("first"), QStringLiteral(""),
                                                             QStringLiteral("middle"),
                                                             QStringLiteral("\u00e9 \U0001F600")}));
    // U+00E9 takes two bytes and U+1F600 takes four, so with the space the text is seven bytes
    // long.
    EXPECT_EQ(p.utf8(3), "\xc3\xa9 \xf0\x9f\x98\x80");

    // Growing, shrinking and clearing a text in the middle keeps the texts around it.
    p.set(2, bytes("a much longer middle text"));
    EXPECT_EQ(p.text(2), QStringLiteral("a much longer middle text"));
    p.set(2, bytes("m"));
    p.set(0, std::optional<QString>());
    EXPECT_EQ(texts(p),
              (std::vector<std::optional<QString>>{std::nullopt, QStringLiteral(""), QStringLiteral("m"),
                                                   QStringLiteral("\u00e9 \U0001F600")}));
    EXPECT_EQ(p.text(0), QString()); // an absent text reads empty

    // All at once gives the same pack as one by one.
    const Pack whole(Pack::Texts{std::nullopt, bytes(""), bytes("m"), bytes("\xc3\xa9 \xf0\x9f\x98\x80")});
    // The other pack got here by growing, shrinking and clearing texts; none of that history may
    // show in equality or hash.
    EXPECT_TRUE(whole == p);
    EXPECT_EQ(hashOf(whole), hashOf(p));
}

TEST(TextPack, EqualityAndHashFollowPresenceAndCanonicalTexts) {
    const auto pack = [](std::optional<std::string_view> a, std::optional<std::string_view> b) {
        return Pack(Pack::Texts{a, b, std::nullopt, std::nullopt});
    };
    // The accented letter is C3 A9 in one form and e followed by the combining accent CC 81 in the
    // other: five bytes against six for the whole word, yet the packs are equal.
    struct Case {
        Pack a;
        Pack b;
        bool equal;
    } cases[] = {
        {pack(bytes("ab"), bytes("c")), pack(bytes("ab"), bytes("c")), true},
        // The same bytes split elsewhere, or an empty text against an absent one, differ.
        {pack(bytes("ab"), bytes("c")), pack(bytes("a"), bytes("bc")), false},
        {pack(bytes(""), std::nullopt), pack(std::nullopt, std::nullopt), false},
        {pack(bytes("Caf\xc3\xa9"), bytes("x")), pack(bytes("Cafe\xcc\x81"), bytes("x")), true},
        {pack(bytes("Caf\xc3\xa9"), bytes("x")), pack(bytes("Cafe"), bytes("x")), false},
        {pack(bytes("a"), bytes("Caf\xc3\xa9")), pack(bytes("a"), bytes("Cafe\xcc\x81")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a.utf8(0)) + "|" + std::string(c.a.utf8(1)));
        EXPECT_EQ(c.a == c.b, c.equal);
        // Hashes are compared for equal packs only, since two different packs may share one.
        if (c.equal) {
            EXPECT_EQ(hashOf(c.a), hashOf(c.b));
        }
    }
}

} // namespace

// A record that keeps its texts in a pack, as the payloads' items do.
struct Packed {
    Pack texts;
    static Packed decode(const KeyedReader& r) {
        return {Pack(
            Pack::Texts{r.at("a").utf8(), r.optionalUtf8("b"), r.optionalUtf8("c"), r.optionalUtf8("d")}, r)};
    }
};

TEST(TextPack, PacksReadFromALargeDocumentShareBlocksAndChangeApart) {
    std::string json = "[";
    std::vector<std::vector<std::optional<QString>>> expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        json += std::string(i ? "," : "") + R"({"a":"item )" + n + R"(","b":"Zürich )" + n + R"(")" +
                (i % 3 ? R"(,"c":"")" : "") +
                (i % 5 == 0 ? R"(,"d":")" + std::string(600, 'x') + R"(")" : "") + "}";
        expected.push_back({QStringLiteral("item %1").arg(i), QStringLiteral("Zürich %1").arg(i),
                            i % 3 ? std::optional<QString>(QString()) : std::nullopt,
                            i % 5 == 0 ? std::optional<QString>(QString(600, u'x')) : std::nullopt});
    }
    json += "]";
    // The 600 records with a "d" carry 360,000 bytes of x alone, well over the 65,536 asked for
    // here.
    ASSERT_GT(json.size(), 64u * 1024);
    auto packs = sharedJSONDecoder().decode<std::vector<Packed>>(json);
    ASSERT_EQ(packs.size(), expected.size());
    std::size_t besideTheLast = 0; // packs whose bytes follow the last one's in its block
    for (std::size_t i = 0; i < packs.size(); ++i) {
        ASSERT_EQ(texts(packs[i].texts), expected[i]) << i;
        // One byte lies between the end of a pack's fourth text and the next pack's first. Four
        // packs in five have no "d", so utf8(3) of an absent text must still point at the pack's
        // end for the count to pass half.
        if (i > 0 && packs[i].texts.utf8(0).data() ==
                         packs[i - 1].texts.utf8(3).data() + packs[i - 1].texts.utf8(3).size() + 1)
            ++besideTheLast;
    }
    EXPECT_GT(besideTheLast, packs.size() / 2);

    // A pack changed leaves the packs beside it in the block as they were, and itself as changed.
    packs[1].texts.set(0, bytes("a much longer first text than before"));
    packs[2].texts.set(1, std::optional<std::string_view>());
    expected[1][0] = QStringLiteral("a much longer first text than before");
    expected[2][1] = std::nullopt;
    // A copy taken before its source and the packs around it are destroyed; it must still read the
    // same after the clear.
    const Packed kept = packs[4];
    packs.erase(packs.begin() + 5, packs.end());
    for (std::size_t i = 0; i < packs.size(); ++i)
        EXPECT_EQ(texts(packs[i].texts), expected[i]) << i;
    packs.clear();
    EXPECT_EQ(texts(kept.texts), expected[4]);
}
