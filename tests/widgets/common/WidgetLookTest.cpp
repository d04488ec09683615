/*
 * Checks how payload words turn into what a widget shows: trend words into an icon and a colour,
 * status words into a dot colour, a badge into its text and colour flag. It also checks how JSON
 * becomes a typed payload or none, and how GTK settings text decides whether animations are off.
 * The tests are plain calls on values, with no scene or event loop.
 */
#include "widgets/common/WidgetLook.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/jobs/Motion.h"

#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(WidgetLook, TrendWordsAreComparedExactly) {
    struct Case {
        std::optional<QString> trend;
        const char* icon;
        const char* color;
    };
    // An unknown or absent trend gets no icon, but the same grey as flat.
    const Case cases[] = {
        {u"up"_s, "arrow.up.right", "#3fb950"}, {u"down"_s, "arrow.down.right", "#f85149"},
        {u"flat"_s, "arrow.right", "#8b949e"},  {u"Up"_s, "", "#8b949e"},
        {u"sideways"_s, "", "#8b949e"},         {std::nullopt, "", "#8b949e"},
    };
    for (const auto& c : cases) {
        const TrendLook look = trendLook(c.trend);
        EXPECT_EQ(look.icon, QString::fromUtf8(c.icon)) << c.trend.value_or(u"-"_s).toStdString();
        EXPECT_EQ(look.color.name(), QString::fromUtf8(c.color)) << c.trend.value_or(u"-"_s).toStdString();
    }
}

TEST(WidgetLook, StatusWordsPickTheirDotInAnyCase) {
    // Letter case is ignored but spaces count, so the word with a leading space falls to the grey
    // of unknown words. The colours come without # and are compared as upper-case text.
    const std::pair<const char*, const char*> cases[] = {
        {"healthy", "3FB950"},   {"LIVE", "3FB950"},      {"Running", "3FB950"},  {"active", "3FB950"},
        {"expired", "FF9500"},   {"deploying", "FF9500"}, {"building", "FF9500"}, {"pending", "FF9500"},
        {"unhealthy", "F85149"}, {"failed", "F85149"},    {"error", "F85149"},    {"down", "F85149"},
        {"unknown", "8B949E"},   {"", "8B949E"},          {" healthy", "8B949E"},
    };
    for (const auto& [word, hex] : cases)
        EXPECT_EQ(statusColorHex(QString::fromUtf8(word)), QString::fromUtf8(hex)) << word;
}

TEST(WidgetLook, BadgeShowsItsDateAsRelativeTimeElseItsText) {
    model::ListWidgetBadge badge{u"Due"_s, {}, u"F85149"_s, u"flag"_s, {}};
    auto look = badgeLook(badge);
    EXPECT_EQ(look[u"text"_s].toString(), u"Due"_s);
    EXPECT_TRUE(look[u"hasColor"_s].toBool());
    // A date that can't be read is shown as written and takes the place of the text.
    badge.date = u"not a date"_s;
    EXPECT_EQ(badgeLook(badge)[u"text"_s].toString(), u"not a date"_s);
    badge.date = u"2001-01-01T00:00:00Z"_s;
    badge.color.reset();
    look = badgeLook(badge);
    // Relative time depends on the current clock, so the test asks merely that the badge's own
    // text has given way.
    EXPECT_NE(look[u"text"_s].toString(), u"Due"_s);
    EXPECT_FALSE(look[u"hasColor"_s].toBool());
}

TEST(WidgetPayload, NamesItsKindAndUnwrapsARescuedList) {
    EXPECT_EQ(WidgetPayload::fromJson(R"({"type":"key_value","pairs":[]})").kind(), u"key_value"_s);
    // An unknown type that brings readable items is kept as a list under the kind fallback;
    // without items it becomes unknown.
    const auto rescued = WidgetPayload::fromJson(R"({"type":"todo","items":[{"title":"A"}]})");
    EXPECT_EQ(rescued.kind(), u"fallback"_s);
    ASSERT_NE(rescued.as<model::ListWidgetData>(), nullptr);
    EXPECT_EQ(rescued.as<model::ListWidgetData>()->items.size(), 1u);
    EXPECT_EQ(WidgetPayload::fromJson(R"({"type":"todo"})").kind(), u"unknown"_s);
    // Unreadable payloads, and text that is no JSON, are no payload at all.
    EXPECT_FALSE(WidgetPayload::fromJson(R"({"type":"chart"})").valid());
    EXPECT_FALSE(WidgetPayload::fromJson("{not json").valid());
    EXPECT_EQ(WidgetPayload().kind(), QString());
    EXPECT_EQ(WidgetPayload::fromJson(R"({"type":"chart","chartType":"bar","series":[]})")
                  .as<model::TableWidgetData>(),
              nullptr);
}

TEST(Motion, GtkSettingsTurnAnimationsOff) {
    // True means off. Both false and 0 count, spaces around the sign are allowed, and an absent
    // key leaves animations on.
    const std::pair<const char*, bool> cases[] = {
        {"[Settings]\ngtk-enable-animations=false\n", true},
        {"[Settings]\ngtk-enable-animations = 0\n", true},
        {"[Settings]\ngtk-enable-animations=true\n", false},
        {"[Settings]\ngtk-theme-name=Adwaita\n", false},
        {"", false},
    };
    for (const auto& [text, off] : cases)
        EXPECT_EQ(Motion::animationsOffIn(QString::fromUtf8(text)), off) << text;
}

} // namespace
} // namespace tarvik::widgets
