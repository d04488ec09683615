/*
 * Checks the path of a colour from the theme to the controls on screen. The first test looks at
 * the QPalette built from PaletteColors, the second at a WindowPalette that keeps a window up to
 * date as appearance and accent change, and the third at a real control made in a ScreenStage. The
 * last two read the result back through QML's palette property. Expected colours are read afresh
 * from the palette service after each change, as it follows the theme.
 */
#include "KitFixture.h"

#include "kit/colour/Palette.h"
#include "kit/colour/WindowPalette.h"
#include "kit/theme/Theme.h"
#include "support/qml/QmlHarness.h"
#include "support/screens/ScreenRegistry.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

// One role of an object's palette (a window's or a control's), as QML reads it.
QColor paletteColor(const QObject& object, const char* role) {
    // The palette property holds an object with one property per role, such as "window" or "base".
    // Without such an object the result is an invalid QColor, which equals no valid theme colour.
    const QObject* palette = object.property("palette").value<QObject*>();
    return palette ? palette->property(role).value<QColor>() : QColor();
}

TEST(WindowPalette, MapsTheThemeColoursToTheControlRoles) {
    testing::KitFixture kit;
    kit.services.theme().setAppearance(Theme::Appearance::Dark);
    const PaletteColors& colors = kit.services.palette();
    const QPalette p = windowPalette(colors);
    EXPECT_EQ(p.color(QPalette::Window), colors.surface());
    EXPECT_EQ(p.color(QPalette::Base), colors.surface());
    EXPECT_EQ(p.color(QPalette::Text), colors.textPrimary());
    EXPECT_EQ(p.color(QPalette::Button), colors.secondaryBackground());
    EXPECT_EQ(p.color(QPalette::Highlight), colors.accent());
    EXPECT_EQ(p.color(QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(p.color(QPalette::Mid), colors.border());
    EXPECT_EQ(p.color(QPalette::PlaceholderText), colors.textTertiary());
    // The pressed and hovered fills are the accent, faint.
    EXPECT_EQ(p.color(QPalette::Light).rgb(), colors.accent().rgb());
    // rgb() leaves alpha out of the comparison above, so it is checked here. The tolerance takes
    // up the rounding of alpha as it is stored.
    EXPECT_NEAR(p.color(QPalette::Light).alphaF(), 0.18, 0.01);
    EXPECT_NEAR(p.color(QPalette::Midlight).alphaF(), 0.28, 0.01);
    // Every colour group: a disabled or inactive control is drawn from the same colours.
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Window), colors.surface());
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Text), colors.textPrimary());
}

TEST(WindowPalette, KeepsTheWindowsPaletteAtTheAppearanceAndAccent) {
    testing::KitFixture kit;
    Theme& theme = kit.services.theme();
    const PaletteColors& colors = kit.services.palette();
    theme.setAppearance(Theme::Appearance::Dark);
    QQuickWindow window;
    WindowPalette palette;
    // Setting the target applies the colours at once; the window is never shown.
    palette.setTarget(&window);
    EXPECT_EQ(paletteColor(window, "window"), colors.surface());
    // Fixed bounds back up the comparison with surface(), which would also hold if both sides had
    // stayed light.
    EXPECT_LT(paletteColor(window, "window").lightnessF(), 0.3);
    EXPECT_GT(paletteColor(window, "text").lightnessF(), 0.7);

    // There is no second setTarget here: the window must follow the theme by itself.
    theme.setAppearance(Theme::Appearance::Light);
    EXPECT_EQ(paletteColor(window, "window"), colors.surface());
    EXPECT_GT(paletteColor(window, "window").lightnessF(), 0.7);

    // applyTheme returns false when nothing changes, and the highlight check would then prove
    // nothing.
    ASSERT_TRUE(theme.applyTheme(u"signal"_s));
    EXPECT_EQ(paletteColor(window, "highlight"), colors.accent());

    // A window that went is left alone.
    {
        // The window is destroyed at the end of this block while it is still the target, after
        // which target() must read null.
        QQuickWindow gone;
        palette.setTarget(&gone);
    }
    EXPECT_EQ(palette.target(), nullptr);
    // Forces one more update with no window left; the test passes by getting through it.
    theme.setAppearance(Theme::Appearance::Dark);
}

// The screens' window is the program's: a Basic control on a dark screen is drawn dark.
TEST(WindowPalette, ScreenStageControlsFollowTheTheme) {
    testing::KitFixture kit;
    const PaletteColors& colors = kit.services.palette();
    for (const bool dark : {true, false}) {
        tarvik::testing::QmlHarness qml(QSize(320, 120));
        tarvik::testing::ScreenStage stage(qml);
        // Set before the field is created, and colors, a reference into the shared services, is
        // then read for the same appearance.
        stage.setDark(dark);
        QQuickItem* field = stage.create(u"import QtQuick.Controls.Basic\nTextField { text: \"x\" }"_s);
        // The field is dereferenced below, so a null one has to end the test here, with the QML
        // errors as the message.
        ASSERT_TRUE(field) << qml.errors().toStdString();
        EXPECT_EQ(paletteColor(*field, "base"), colors.surface()) << dark;
        EXPECT_EQ(paletteColor(*field, "text"), colors.textPrimary()) << dark;
        // Compares two truth values: dark needs a lightness below 0.3, light needs one that is
        // not.
        EXPECT_EQ(paletteColor(*field, "base").lightnessF() < 0.3, dark);
    }
}

} // namespace
} // namespace tarvik::kit
