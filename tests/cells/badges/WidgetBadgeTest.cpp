/*
 * Checks the pure functions that turn a badge or an asset into what is drawn. Each takes its whole
 * input as arguments, the current time included, so no widget or clock is needed. The first test
 * runs a table of sizes and optional texts through widgetBadgeLook; the second varies an asset's
 * link flag and layer slug for shareLinkBadgeLook.
 */
#include "cells/badges/WidgetBadge.h"

#include "model/coding/CodingJSON.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using model::ListWidgetBadge;
using model::WidgetSize;
using namespace Qt::Literals::StringLiterals;

namespace {

// The parameters put the icon before the colour because more cases set an icon; trailing ones can
// be left off.
ListWidgetBadge badge(QString text, std::optional<QString> textSmall, std::optional<QString> icon,
                      std::optional<QString> color = std::nullopt,
                      std::optional<QString> date = std::nullopt) {
    // The struct's own order is colour, then icon. Both have the same type, so swapping them here
    // would still compile and put the icon's name in the colour.
    return {std::move(text), std::move(textSmall), std::move(color), std::move(icon), std::move(date)};
}

} // namespace

TEST(WidgetBadge, CompactAndPillForms) {
    // 2026-12-20T09:00:00Z, one hour after the badge's date below.
    const model::TKDate now = model::TKDate::fromUnix(1797757200);
    struct Case {
        const char* name;
        ListWidgetBadge badge;
        WidgetSize size;
        QString icon;
        QString text;
        bool pill;
    };
    // The small size is the compact form and medium, large and row give the pill. In the dated row
    // 09:00 minus 08:00 gives "1h ago", and the badge's own text is passed over.
    const Case cases[] = {
        {"compact, symbol, no short text: the symbol alone", badge(u"3 open"_s, std::nullopt, u"flag"_s),
         WidgetSize::small, u"flag"_s, QString(), false},
        {"compact, symbol and short text", badge(u"3 open"_s, u"3"_s, u"flag"_s), WidgetSize::small,
         u"flag"_s, u"3"_s, false},
        {"compact, no symbol, no short text: the text", badge(u"3 open"_s, std::nullopt, std::nullopt),
         WidgetSize::small, QString(), u"3 open"_s, false},
        {"pill: the full text", badge(u"3 open"_s, u"3"_s, std::nullopt), WidgetSize::medium, QString(),
         u"3 open"_s, true},
        {"pill with a date: the relative time",
         badge(u"ignored"_s, std::nullopt, std::nullopt, std::nullopt, u"2026-12-20T08:00:00Z"_s),
         WidgetSize::large, QString(), u"1h ago"_s, true},
        {"pill with a date that does not parse: as it is",
         badge(u"ignored"_s, std::nullopt, std::nullopt, std::nullopt, u"yesterday"_s), WidgetSize::row,
         QString(), u"yesterday"_s, true},
    };
    for (const auto& c : cases) {
        const auto look = widgetBadgeLook(c.badge, c.size, now);
        // A null and an empty QString compare equal, so QString() here means "nothing shown" in
        // either form.
        EXPECT_EQ(look.icon, c.icon) << c.name;
        EXPECT_EQ(look.text, c.text) << c.name;
        EXPECT_EQ(look.pill, c.pill) << c.name;
    }
    // Without a colour there is none (the grey, no capsule); an unreadable one is still a colour.
    EXPECT_FALSE(widgetBadgeLook(badge(u"x"_s, {}, {}), WidgetSize::medium, now).colorHex);
    // The colour string is handed on unchecked: "zz" comes back as it went in.
    EXPECT_EQ(widgetBadgeLook(badge(u"x"_s, {}, {}, u"zz"_s), WidgetSize::medium, now).colorHex, u"zz"_s);
}

TEST(ShareLinkBadge, ColourFollowsTheSharedLayerExactly) {
    const auto asset = [](bool shared, std::optional<QString> slug) {
        model::Asset a;
        a.id = u"a"_s;
        a.linkShared = shared;
        a.layerSlug = std::move(slug);
        return a;
    };
    // The link flag decides first: without it the slug "shared" shows nothing.
    EXPECT_FALSE(shareLinkBadgeLook(asset(false, u"shared"_s)).shown);
    const auto inShared = shareLinkBadgeLook(asset(true, u"shared"_s));
    EXPECT_TRUE(inShared.shown && inShared.inSharedLayer);
    EXPECT_EQ(inShared.label, u"Anyone with the link"_s);
    // The slug has to match "shared" to the letter, so a capital S counts as hidden, just like no
    // slug or another layer.
    for (const auto& slug :
         {std::optional<QString>(u"Shared"_s), std::optional<QString>(), std::optional(u"private"_s)}) {
        const auto hidden = shareLinkBadgeLook(asset(true, slug));
        EXPECT_TRUE(hidden.shown && !hidden.inSharedLayer);
        EXPECT_EQ(hidden.label, u"Anyone with the link \u2014 hidden in the app"_s);
    }
}
