// How an item draws as a row: symbol, tint, lines and accessories.
#include "support/ProviderStage.h"

#include "providers/items/RowRules.h"

#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using namespace rows;

// The percent signs are taken off, the rest is read as a number and its fraction cut towards zero:
// "67.8%" gives 67 and "-3.9" gives -3, not -4. Spaces and a decimal comma make the text
// unreadable. "inf" and "1e30" give nothing either, as no whole number can hold them.
TEST(ProviderRowRulesTest, PercentagesDropTheFractionAndReadOnlyWholeNumbers) {
    struct Case {
        const char* value;
        std::optional<const char*> text;
    } cases[] = {{"67.8%", "67%"},      {"-3.9", "-3%"},       {"42", "42%"},         {"%5%", "5%"},
                 {" 5", std::nullopt},  {"5 %", std::nullopt}, {"", std::nullopt},    {"1,5", std::nullopt},
                 {"abc", std::nullopt}, {"inf", std::nullopt}, {"1e30", std::nullopt}};
    for (const auto& c : cases) {
        const auto text = percentAccessoryText(q(c.value));
        EXPECT_EQ(text, c.text ? std::optional(q(*c.text)) : std::nullopt) << c.value;
    }
}

// Entries are split at commas and need one name and one value. The "yes" entry is picked in any
// case and position, otherwise the first. Exactly two usable entries make a bar, favoured from 50
// up; any other count above zero gives plain text, never favoured. "Yes:62:1, No: 38" has a colon
// too many in its first entry, so only 38 is left, as text.
TEST(ProviderRowRulesTest, OddsShowTheYesSideWithABarForTwoEntries) {
    struct Case {
        const char* prices;
        Odds::Kind kind;
        const char* text;
        bool favoured;
        double value;
    } cases[] = {{"Yes: 62%, No: 38%", Odds::Kind::bar, "62%", true, 62},
                 {"No: 38%, YES: 62%", Odds::Kind::bar, "62%", true, 62},
                 {"A: 30, B: 70", Odds::Kind::bar, "30%", false, 30},
                 {"Yes: 50, No: 50", Odds::Kind::bar, "50%", true, 50},
                 {"Yes: 120, No: 5", Odds::Kind::bar, "120%", true, 120},
                 {"Yes: 62%", Odds::Kind::text, "62%", false, 62},
                 {"A: 1, B: 2, C: 3", Odds::Kind::text, "1%", false, 1},
                 {"Yes:62:1, No: 38", Odds::Kind::text, "38%", false, 38},
                 {"\tYes :\t40% , No: 60", Odds::Kind::bar, "40%", false, 40},
                 {"", Odds::Kind::none, "", false, 0},
                 {",", Odds::Kind::none, "", false, 0},
                 {"Yes:, No:", Odds::Kind::none, "", false, 0}};
    for (const auto& c : cases) {
        // A value above 100 is passed on as it is: 120 stays "120%".
        const Odds o = odds(q(c.prices));
        EXPECT_EQ(o.kind, c.kind) << c.prices;
        EXPECT_EQ(o.text, q(c.text)) << c.prices;
        EXPECT_EQ(o.favoured, c.favoured) << c.prices;
        EXPECT_DOUBLE_EQ(o.value, c.value) << c.prices;
    }
}

TEST(ProviderRowRulesTest, SymbolTintSubtitleAndAccessoryOfARow) {
    api::Provider provider = providerFrom(R"({"id": "m", "name": "M", "icon": "x", "color": "#27AE60",
        "requiresConnection": false, "connected": true,
        "assetTypes": [{"id": "market", "name": "Market", "icon": "chart.bar", "parentType": "event",
                        "cellDisplay": {"subtitle": "status", "accessory": {"key": "prices", "type": "odds"}}},
                       {"id": "plain", "name": "Plain", "icon": "doc.plaintext"}]})");
    // Both pointers lead into the provider's own list, so `provider` must stay alive and its types
    // unchanged for the whole test.
    const auto* market = &provider.assetTypes[0];
    const auto* plain = &provider.assetTypes[1];
    api::BrowsableItem item;
    item.name = q("Launch");
    item.description = q("Resolves in March");
    item.parentName = q("Events");
    // Both keys are present but empty. That difference matters below: an empty "icon" is passed
    // over, while an empty "status" still counts.
    item.metadata = std::map<QString, QString>{{q("icon"), QString()}, {q("status"), QString()}};

    EXPECT_EQ(iconName(item, market), q("chart.bar")); // an empty "icon" is ignored
    // Without a type there is no symbol to fall back on but the general one.
    EXPECT_EQ(iconName(item, nullptr), q("doc"));
    (*item.metadata)[q("icon")] = q("star");
    EXPECT_EQ(iconName(item, nullptr), q("star"));
    EXPECT_EQ(tintHex(&provider), q("#27AE60"));
    // The fallback tint has no leading "#", unlike the provider's colour, which is passed on as
    // written.
    EXPECT_EQ(tintHex(nullptr), q("8B949E"));

    // The cell display's key, even empty, wins over the description; without it the description.
    const auto named = subtitle(item, market);
    EXPECT_TRUE(named.shown);
    EXPECT_TRUE(named.text.isEmpty());
    EXPECT_TRUE(named.wraps);
    // The plain type has no cell display, so the same item now shows its description, on a line
    // that does not wrap.
    const auto described = subtitle(item, plain);
    EXPECT_EQ(described.text, q("Resolves in March"));
    EXPECT_FALSE(described.wraps);
    item.description = QString();
    EXPECT_FALSE(subtitle(item, plain).shown);

    // The item and its parent's name are the same in both checks. Only the type differs: "market"
    // has a parent type, "plain" has none.
    EXPECT_TRUE(showsParentLine(item, market));
    EXPECT_FALSE(showsParentLine(item, plain));
    EXPECT_FALSE(accessory(item, market)); // the item lacks the accessory's key
    (*item.metadata)[q("prices")] = q("Yes: 1, No: 99");
    ASSERT_TRUE(accessory(item, market));
    EXPECT_EQ(accessory(item, market)->type, q("odds"));
    // The accessory is described by the type, so without one the item's "prices" alone give
    // nothing.
    EXPECT_FALSE(accessory(item, nullptr));
}

} // namespace
} // namespace tarvik::providers::testing
