/*
 * Pins the accent theme table and the way Theme and PaletteColors react to changes. The TXTheme
 * tests read static data, while the Theme tests each build their own KitFixture, so a theme or
 * appearance set in one is not carried to the next by the fixture. Signal spies tell a real change
 * from a call that leaves the state as it was.
 */
#include "KitFixture.h"

#include "kit/colour/Palette.h"
#include "kit/theme/TXTheme.h"
#include "kit/theme/Theme.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(TXTheme, LookupIsExactWithTheDefaultForAnythingElse) {
    struct Case {
        std::optional<QString> id;
        const char* expected;
    };
    // The id is matched as it stands: "Cesium" and " zinc" differ from table ids by case or a
    // space and so get the default, like a missing id.
    const Case cases[] = {{std::nullopt, "cesium"}, {u""_s, "cesium"},   {u"Cesium"_s, "cesium"},
                          {u" zinc"_s, "cesium"},   {u"zinc"_s, "zinc"}, {u"iris"_s, "iris"}};
    for (const auto& c : cases)
        EXPECT_EQ(TXTheme::byId(c.id).id, QLatin1String(c.expected))
            << c.id.value_or(u"<none>"_s).toStdString();
    const auto& zinc = TXTheme::byId(u"zinc"_s);
    EXPECT_EQ(zinc.name, u"Zinc"_s);
    EXPECT_EQ(zinc.accent, u"A1A1AA"_s);
}

TEST(TXTheme, TableOrder) {
    QStringList ids;
    for (const auto& t : TXTheme::all())
        ids << t.id;
    // The lists are compared by position, so moving an entry fails even when the contents stay the
    // same. The outer parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(ids, (QStringList{u"cesium"_s, u"neon"_s, u"greenhouse"_s, u"workshop"_s, u"blueprint"_s,
                                u"signal"_s, u"iris"_s, u"zinc"_s}));
    EXPECT_EQ(TXTheme::defaultTheme().bright, u"38D6FF"_s);
}

TEST(Theme, ApplyingTheSameThemeChangesNothing) {
    testing::KitFixture kit;
    Theme& theme = kit.services.theme();
    QSignalSpy spy(&theme, &Theme::activeThemeChanged);
    EXPECT_FALSE(theme.applyTheme(u"cesium"_s));
    EXPECT_FALSE(theme.applyTheme(u"nope"_s)); // falls back to cesium, already active
    EXPECT_TRUE(theme.applyTheme(u"signal"_s));
    EXPECT_EQ(theme.activeTheme().accent, u"EF4444"_s);
    // Three calls but one signal: just the step from cesium to signal changed the active theme.
    EXPECT_EQ(spy.count(), 1);
}

TEST(Theme, PaletteFollowsTheAppearance) {
    testing::KitFixture kit;
    Theme& theme = kit.services.theme();
    PaletteColors& palette = kit.services.palette();
    // Setting Light first makes the later step to Dark a real change, whatever appearance the
    // fixture starts with.
    theme.setAppearance(Theme::Appearance::Light);
    EXPECT_EQ(palette.background(), QColor(0xEA, 0xE5, 0xDA));
    QSignalSpy spy(&palette, &PaletteColors::changed);
    theme.setAppearance(Theme::Appearance::Dark);
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(palette.background(), QColor(0x17, 0x15, 0x0F));
    // A lower bound, because one switch may announce the new colours more than once.
    EXPECT_GE(spy.count(), 1);
    // the accent follows dynamicColor of the active theme: unchanged in dark
    EXPECT_EQ(palette.accent(), QColor(0x03, 0xC5, 0xF9));
}

TEST(Theme, AppearanceTexts) {
    EXPECT_EQ(Theme::appearanceFromText(u"dark"_s), Theme::Appearance::Dark);
    EXPECT_EQ(Theme::appearanceFromText(u"light"_s), Theme::Appearance::Light);
    // The text is case-sensitive, and one that is not recognised reads as System.
    EXPECT_EQ(Theme::appearanceFromText(u"Dark"_s), Theme::Appearance::System);
    EXPECT_EQ(Theme::appearanceText(Theme::Appearance::System), u"system"_s);
}

} // namespace
} // namespace tarvik::kit
