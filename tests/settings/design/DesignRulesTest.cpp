// The rules of the design page that need no server: fields, cards, keys, addresses and texts.
#include "settings/design/DesignRules.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace tarvik::settings::design {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace json = boost::json;

// Parses with the plain JSON decoder and not field by field, so a test brand may hold what the
// setters would not write: unknown keys, empty texts or a value of the wrong type, such as a
// number in groundDark.
Brand brandOf(const char* text) {
    return model::plainJSONDecoder().decode<Brand>(QByteArray(text));
}

// Expected brands pass through the same canonical text as actual ones, so the order in which a
// case spells its keys does not decide the result.
QByteArray textOf(const Brand& brand) {
    return brand.canonicalText();
}

// The card tests count on these sizes: three grounds, three fonts and two corners, each list
// growing by one when the brand holds a value that is not in it. Only white brings words of its
// own; the other grounds leave them to the app.
BrandState::Options options() {
    BrandState::Options o;
    o.bases = {{u"paper"_s, std::nullopt}, {u"white"_s, u"bright and plain"_s}, {u"stone"_s, std::nullopt}};
    o.display = {u"Inter"_s, u"Fraunces"_s, u"Archivo"_s};
    o.radius = {{0, u"Flat"_s}, {8, u"Soft"_s}};
    return o;
}

// Each case makes one change to a decoded brand. An empty text removes a field just as nullopt
// does, and an object that loses its last entry goes too, so {"logo":{"light":"a"}} ends as {}.
// Unknown keys stay at the top level and inside preview, but the number under odd is lost when the
// logo is written. A preview that is not an object is replaced by one.
TEST(BrandFieldsTest, WritesRemoveEmptyValuesAndKeepUnknownKeys) {
    struct Case {
        const char* start;
        std::function<void(Brand&)> change;
        const char* expected;
    } cases[] = {
        {R"({"name":"Acme","x":{"y":1}})", [](Brand& b) { b.setBrandField(u"name"_s, json::value("")); },
         R"({"x":{"y":1}})"},
        {R"({"x":1})", [](Brand& b) { b.setBrandField(u"accent"_s, json::value("#315fc5")); },
         R"({"accent":"#315fc5","x":1})"},
        {R"({"logoOnShare":true})", [](Brand& b) { b.setBrandField(u"logoOnShare"_s, std::nullopt); },
         R"({})"},
        {R"({"logo":{"light":"a","dark":"b"}})", [](Brand& b) { b.setLogoField(u"light"_s, std::nullopt); },
         R"({"logo":{"dark":"b"}})"},
        {R"({"logo":{"light":"a"}})", [](Brand& b) { b.setLogoField(u"light"_s, std::nullopt); }, R"({})"},
        {R"({"logo":{"light":"a","odd":3}})", [](Brand& b) { b.setLogoField(u"mark"_s, u"m"_s); },
         R"({"logo":{"light":"a","mark":"m"}})"},
        {R"({"q":"k"})", [](Brand& b) { setLinkStyle(b, u"cell"_s, u"closer"_s); },
         R"({"preview":{"cell":"closer"},"q":"k"})"},
        {R"({"preview":{"cell":"closer","z":[1]}})",
         [](Brand& b) { setLinkStyle(b, u"cell"_s, std::nullopt); }, R"({"preview":{"z":[1]}})"},
        {R"({"preview":{"scene":"fan"}})", [](Brand& b) { setLinkStyle(b, u"scene"_s, std::nullopt); },
         R"({})"},
        {R"({"preview":"odd"})", [](Brand& b) { setLinkStyle(b, u"scene"_s, u"fan"_s); },
         R"({"preview":{"scene":"fan"}})"},
    };
    for (const auto& c : cases) {
        Brand b = brandOf(c.start);
        c.change(b);
        EXPECT_EQ(textOf(b), textOf(brandOf(c.expected))) << c.start;
    }
}

TEST(BrandFieldsTest, MergeKeepsTheDraftsAccentAndBothLogos) {
    const Brand drafted = brandOf(R"({"name":"Drafted","logo":{"light":"l2"}})");
    const Brand current =
        brandOf(R"({"name":"Typed","accent":"#a84638","logo":{"dark":"d1","light":"l1"},"k":1})");
    // The first argument wins where both hold a value, and logos merge slot by slot: light becomes
    // the draft's l2, while dark keeps d1. The accent and the unknown k come from the second
    // argument, because the draft has neither.
    const Brand merged{api::mergeBrandFields(drafted.fields, current.fields)};
    EXPECT_EQ(
        textOf(merged),
        textOf(brandOf(R"({"name":"Drafted","accent":"#a84638","logo":{"dark":"d1","light":"l2"},"k":1})")));
}

// The fraction is cut towards zero, so -7.9 reads as -7 and not -8. A value that is not a number
// reads as 0, even a text such as "14".
TEST(BrandFieldsTest, RadiusReadsAsAWholeNumber) {
    const std::pair<const char*, qint64> cases[] = {{R"({"radius":7.9})", 7},  {R"({"radius":-7.9})", -7},
                                                    {R"({"radius":"14"})", 0}, {R"({})", 0},
                                                    {R"({"radius":14})", 14},  {R"({"radius":true})", 0}};
    for (const auto& [text, radius] : cases)
        EXPECT_EQ(brandOf(text).brandRadius(), radius) << text;
}

// The key joins accent, base, ground and groundDark with bars. A missing or empty base counts as
// paper, and the number in groundDark counts as empty. The name takes no part, so renaming a brand
// leaves its key as it was.
TEST(BrandFieldsTest, CheckKeyFollowsOnlyTheKeyColours) {
    // No brand at all gives an empty key, which stays distinct from the |paper|| of a brand
    // without fields.
    EXPECT_EQ(checkKey(std::nullopt), QString());
    EXPECT_EQ(checkKey(Brand{}), u"|paper||"_s);
    EXPECT_EQ(checkKey(brandOf(R"({"accent":"#111","base":"","ground":"g","groundDark":3,"name":"N"})")),
              u"#111|paper|g|"_s);
    EXPECT_EQ(checkKey(brandOf(R"({"accent":"#111","base":"dark","name":"Other"})")), u"#111|dark||"_s);
}

// Takes the first family of a CSS font list, without its quotes and outer spaces. An empty first
// entry gives no family; the search does not go on to serif.
TEST(DesignSectionsTest, FamilyNames) {
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"'Fraunces', serif", "Fraunces"},
        {"\"Instrument Serif\",Georgia", "Instrument Serif"},
        {"  Inter ", "Inter"},
        {"", std::nullopt},
        {"'' , serif", std::nullopt}};
    for (const auto& [display, family] : cases) {
        const auto got = familyName(QString::fromUtf8(display));
        EXPECT_EQ(got, family ? std::optional<QString>(QString::fromUtf8(*family)) : std::nullopt) << display;
    }
}

// A brand's value that no option offers gets a card of its own at the end, switched on, so the
// current choice can be seen in each list.
TEST(DesignSectionsTest, ChoiceListsHoldTheCurrentValue) {
    const auto grounds = groundCards(options(), brandOf(R"({"base":"moss"})"));
    ASSERT_EQ(grounds.size(), 4u);
    EXPECT_EQ(grounds[3].preset.id, u"moss"_s);
    EXPECT_EQ(grounds[3].preset.name, u"Paper"_s); // no preset: drawn as paper
    EXPECT_TRUE(grounds[3].on);
    EXPECT_EQ(grounds[0].says, u"Warm paper in light, the app's own dark in dark."_s);
    // The server's "bright and plain" is shown as a sentence, with a capital and a full stop
    // added.
    EXPECT_EQ(grounds[1].says, u"Bright and plain."_s); // the server's words win
    EXPECT_FALSE(grounds[0].on);
    // Without a base the paper card is on, in line with the paper that checkKey assumes.
    EXPECT_TRUE(groundCards(options(), Brand{})[0].on);

    // The display field holds a whole CSS list, and the cards are matched by its first family.
    // Fraunces is therefore found among the three options and no fourth card appears.
    const auto fonts = fontCards(options(), brandOf(R"({"display":"'Fraunces', serif"})"));
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_TRUE(fonts[1].on);
    EXPECT_EQ(fonts[1].note, u"Warm, bookish"_s);
    const auto other = fontCards(options(), brandOf(R"({"display":"Lora"})"));
    ASSERT_EQ(other.size(), 4u);
    EXPECT_EQ(other[3].family, u"Lora"_s);
    EXPECT_TRUE(other[3].note.isEmpty());
    EXPECT_TRUE(fontCards(options(), Brand{})[0].on);

    const auto corners = cornerCards(options(), brandOf(R"({"radius":20})"));
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_EQ(corners[0].name, u"Flat"_s);
    EXPECT_EQ(corners[2].name, u"20px"_s);
    EXPECT_TRUE(corners[2].on);
    // The radius is read as the whole number 7 before it is matched. It does not count as the 8 of
    // Soft, so it gets a card named 7px.
    EXPECT_TRUE(cornerCards(options(), brandOf(R"({"radius":7.9})")).back().on);
    EXPECT_EQ(cornerCards(options(), brandOf(R"({"radius":7.9})")).back().name, u"7px"_s);
    // With no options to look in, names come from a built-in list.
    EXPECT_EQ(cornerName(14, {}), u"Round"_s);
    EXPECT_EQ(cornerName(8, {}), u"Soft"_s);
}

// A brand without a text font counts as set in Inter, so the offer to use Inter appears only when
// another font is named.
TEST(DesignSectionsTest, BodyFontLine) {
    EXPECT_EQ(bodyFontLine(Brand{}), u"Text is Inter, whichever you pick."_s);
    EXPECT_FALSE(offersUseInter(Brand{}));
    EXPECT_FALSE(offersUseInter(brandOf(R"({"text":"Inter"})")));
    EXPECT_TRUE(offersUseInter(brandOf(R"({"text":"Lora"})")));
    EXPECT_EQ(bodyFontLine(brandOf(R"({"text":"Lora"})")), u"Text is Lora, whichever you pick."_s);
}

TEST(DesignPreviewAddressTest, ExactAddresses) {
    const Brand empty;
    // The brand travels as JSON in b, the last part of the query, and {} is escaped as %7B%7D.
    // This address, asked for with true, carries cell=tile; the next one, asked for with false,
    // has no cell.
    EXPECT_EQ(
        exampleURL(u"http://h:8"_s, empty.fields, u"dark"_s, u"list"_s, true).toString(QUrl::FullyEncoded),
        u"http://h:8/design/example?theme=dark&kind=list&cell=tile&b=%7B%7D"_s);
    EXPECT_EQ(
        exampleURL(u"http://h"_s, empty.fields, u"light"_s, u"review"_s, false).toString(QUrl::FullyEncoded),
        u"http://h/design/example?theme=light&kind=review&b=%7B%7D"_s);
    EXPECT_EQ(linkPreviewURL(u"https://h"_s, empty.fields, u"scene"_s).toString(QUrl::FullyEncoded),
              u"https://h/design/link-preview?of=scene&b=%7B%7D"_s);
    // A base that cannot be read as an address gives an invalid URL, which a caller can test for,
    // and not a relative one.
    EXPECT_FALSE(exampleURL(u"no address"_s, empty.fields, u"light"_s, u"list"_s, true).isValid());

    // Every character that would end or change the query arrives escaped; "+" stays "+".
    const Brand odd = brandOf(R"({"name":"A&B=C #1 \"q\" 50% + more"})");
    const QUrl url = exampleURL(u"http://h"_s, odd.fields, u"light"_s, u"line"_s, true);
    const QString query = url.query(QUrl::FullyEncoded);
    EXPECT_TRUE(
        query.endsWith(u"b=%7B%22name%22:%22A%26B%3DC%20%231%20%5C%22q%5C%22%2050%25%20+%20more%22%7D"_s))
        << query.toStdString();
    // QUrlQuery leaves a plus sign alone and does not turn it into a space, so reading b back must
    // give exactly the text that brandText makes.
    QUrlQuery parsed(url);
    EXPECT_EQ(parsed.queryItemValue(u"b"_s, QUrl::FullyDecoded), brandText(odd.fields));
}

// The scale is the width divided by 358 and stops at 1, so 179 gives 0.5 while 900 is not
// enlarged.
TEST(DesignPreviewAddressTest, ScaleOfTheGrid) {
    EXPECT_DOUBLE_EQ(previewScale(179), 0.5);
    EXPECT_DOUBLE_EQ(previewScale(358), 1.0);
    EXPECT_DOUBLE_EQ(previewScale(900), 1.0);
    const double s = previewScale(179);
    EXPECT_DOUBLE_EQ(358 * s, 179);
    EXPECT_DOUBLE_EQ(408 * s, 204);
    EXPECT_DOUBLE_EQ(96 * s, 48);
    // The 8 is taken off after scaling: (179 - 8) / 2 is 85.5.
    EXPECT_DOUBLE_EQ((358 * s - 8) / 2, 85.5);
}

TEST(AccentRulesTest, HexFromColourRoundsHalfAwayFromZero) {
    // 0.5 of 255 is 127.5, which rounds up to 128, written as 80.
    EXPECT_EQ(hexFromColor(QColor::fromRgbF(0.5f, 0.0f, 1.0f)), u"#8000ff"_s);
    EXPECT_EQ(hexFromColor(QColor(0x31, 0x5f, 0xc5)), u"#315fc5"_s);
    EXPECT_EQ(hexFromColor(QColor::fromHsvF(0.0f, 1.0f, 1.0f)), u"#ff0000"_s);
    EXPECT_EQ(hexFromColor(QColor()), std::nullopt);
}

TEST(AccentRulesTest, LogoColoursNearAPresetAreDropped) {
    // #315fc6 is one step of blue away from the preset #315fc5 and is dropped, as is #a8463a. The
    // colours that stay keep their order.
    EXPECT_EQ(awayFromPresets({u"#315fc6"_s, u"#ff00aa"_s, u"#a8463a"_s, u"#123456"_s}),
              (QStringList{u"#ff00aa"_s, u"#123456"_s}));
    // Light is preferred, then mark, then dark. The map's own order would put dark first, so its
    // first entry can't be used.
    std::map<QString, QString> logo{{u"dark"_s, u"d"_s}, {u"mark"_s, u"m"_s}};
    EXPECT_EQ(paletteLogo(logo), u"m"_s);
    logo[u"light"_s] = u"l"_s;
    EXPECT_EQ(paletteLogo(logo), u"l"_s);
    EXPECT_EQ(paletteLogo({{u"dark"_s, u"d"_s}}), u"d"_s);
    EXPECT_EQ(paletteLogo({}), std::nullopt);
}

TEST(StartFromRulesTest, SourcesAndTexts) {
    EXPECT_TRUE(hasNothingToRead(QString(), QString(), 0));
    // Spaces, tabs and line breaks alone count as nothing, in the site as well as in the links.
    EXPECT_TRUE(hasNothingToRead(u"  \t "_s, u"\n  \n"_s, 0));
    EXPECT_FALSE(hasNothingToRead(QString(), QString(), 1));
    EXPECT_FALSE(hasNothingToRead(u" a "_s, QString(), 0));

    const QString links = u"https://x.test/a\n\n   \nhttps://x.test/b"_s;
    // Only lines with text count, so these four lines make two sources. Each file adds one, and so
    // does a site.
    EXPECT_EQ(sourceCount(QString(), links, 0), 2);
    EXPECT_EQ(sourceCount(QString(), links, 1), 3);
    EXPECT_EQ(sourceCount(u" acme.test "_s, QString(), 0), 1);
    EXPECT_EQ(readingStatus(2), u"Reading 2 sources\u2026"_s);
    EXPECT_EQ(readingStatus(1), u"Reading 1 source\u2026"_s);
    EXPECT_EQ(filesLabel(0), u"Add logos, a brand guide, screenshots or anything you like the look of"_s);
    EXPECT_EQ(filesLabel(1), u"1 file to read"_s);
    EXPECT_EQ(filesLabel(3), u"3 files to read"_s);
    // Leading tabs and no-break spaces are trimmed as well as plain spaces, but a line break is
    // not. It ends the trimming at the back, so the space before it stays.
    EXPECT_EQ(trimSpaces(u"\t\u00a0 site \n"_s), u"site \n"_s);
}

} // namespace
} // namespace tarvik::settings::design
