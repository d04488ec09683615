/*
 * Checks two parts of the shell without loading QML: the shared texts of WorldSceneTexts, compared
 * with literal strings, and publishAccent, which writes a theme's accent into the shared settings
 * when the active theme changes. AccentFixture stores a marker value before it connects the two,
 * so reading the setting back tells a write from no write.
 */
#include "ShellFixture.h"

#include "kit/theme/Theme.h"
#include "shell/entry/AccentPublisher.h"
#include "shell/main/WorldSceneTexts.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(WorldSceneTextsTest, EachTextAsTheScreensShowIt) {
    const WorldSceneTexts& t = WorldSceneTexts::shared();
    const std::pair<QString, const char*> cases[] = {
        {t.selectWorld, "Select a World"},
        {t.useWorldSwitcher, "Use the world switcher to choose a world"},
        {t.noWorld, "No World"},
        {t.createWorldToStart, "Create a world to start working."},
        {t.newWorld, "New World"},
        {t.newSceneTitle, "New Scene"},
        {t.noScenes, "No Scenes"},
        {t.createFirstScene, "Create your first scene to get started"},
        {t.createScene, "Create Scene"},
        {t.switchWorld, "Switch World"},
        {t.worldSettings, "World Settings"},
        {t.worldSettingsMenu, "World Settings"},
        {t.worldsFromAllServers, "Worlds from all servers appear in one list."},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, QString::fromUtf8(expected));
    }
}

struct AccentFixture {
    AccentFixture() {
        // Set before publishAccent, so that a write made while connecting would replace the marker
        // and fail the first check.
        shared.setText(QString(accentHexKey), u"ABCDEF"_s); // left by an earlier run
        publishAccent(theme, shared, &context);
    }
    QString published() const { return shared.text(QString(accentHexKey)).value_or(QString()); }
    // Declared ahead of `shared`, which takes its path, so the folder is made first and removed
    // last.
    QTemporaryDir dir;
    model::Settings shared{dir.path(), model::Settings::Kind::shared};
    kit::Theme theme{nullptr};
    QObject context;
};

TEST(AccentPublisherTest, WritesOnlyWhenAnotherThemeBecomesActive) {
    // The second entry serves as the other theme; if it were the default, applying it would change
    // nothing, which the assertion below rules out.
    AccentFixture f;
    const QString other = kit::TXTheme::all().at(1).id;
    const QString otherAccent = kit::TXTheme::all().at(1).accent;
    ASSERT_NE(other, kit::TXTheme::defaultTheme().id);

    // The default theme again, or an unknown id (which means the default): nothing is written.
    f.theme.applyTheme(kit::TXTheme::defaultTheme().id);
    f.theme.applyTheme(u"no-such-theme"_s);
    f.theme.applyTheme(std::nullopt);
    EXPECT_EQ(f.published(), u"ABCDEF"_s);

    // The spy starts after the calls that change nothing, so it counts the next two alone: the
    // first emits, the repeat does not.
    QSignalSpy changed(&f.theme, &kit::Theme::activeThemeChanged);
    f.theme.applyTheme(other);
    f.theme.applyTheme(other); // two worlds with the same theme
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(f.published(), otherAccent);

    // An unknown id while another theme is active falls back to the default one, and publishes it.
    f.theme.applyTheme(u"no-such-theme"_s);
    EXPECT_EQ(f.published(), kit::TXTheme::defaultTheme().accent);
    // The literal also fixes the stored form: six hex digits without a leading number sign.
    EXPECT_EQ(f.published(), u"03C5F9"_s);
}

} // namespace
} // namespace tarvik::shell
