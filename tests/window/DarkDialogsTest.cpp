// The program's own file dialog in the dark appearance, in the real window: its path bar is drawn
// in the kit's colours like the rest of the dialog, not as a white strip with light text on it.

#include "AppWindowDriver.h"

#include "kit/KitServices.h"
#include "kit/colour/Palette.h"
#include "kit/theme/Theme.h"

#include <QQuickItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

double luminance(const QColor& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

TEST(AppWindowDialogs, TheFileDialogsPathBarFollowsTheDarkAppearance) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& kit = tarvik::kit::KitServices::installed();
    kit.theme().setAppearance(tarvik::kit::Theme::Appearance::Dark);
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* plus = app.waitForItem(u"composer.plus"_s);
    ASSERT_TRUE(plus);
    ASSERT_TRUE(app.pickFromMenu(
        [&] {
            app.click(plus);
            return true;
        },
        u"Attach Files…"_s));
    const auto isPathBar = [](QQuickItem* i) { return i->inherits("QQuickFolderBreadcrumbBar"); };
    QQuickItem* bar = app.waitForItem(isPathBar);
    ASSERT_TRUE(bar) << "no file dialog opened";
    auto* background = bar->property("background").value<QQuickItem*>();
    ASSERT_TRUE(background);
    const QColor fill = background->property("color").value<QColor>();
    EXPECT_EQ(fill, kit.palette().surface());
    // The folder names on it are readable.
    QQuickItem* crumb = app.waitForItem([bar](QQuickItem* i) {
        return AppWindowDriver::isWithin(i, bar) && i->inherits("QQuickText") &&
               !i->property("text").toString().isEmpty();
    });
    ASSERT_TRUE(crumb);
    EXPECT_GT(contrast(crumb->property("color").value<QColor>(), fill), 3.0);

    kit.theme().setAppearance(tarvik::kit::Theme::Appearance::Light);
    EXPECT_EQ(background->property("color").value<QColor>(), kit.palette().surface());
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(isPathBar); })) << "the dialog stays";

    // Opened again after the appearance changed while it was closed.
    kit.theme().setAppearance(tarvik::kit::Theme::Appearance::Dark);
    ASSERT_TRUE(app.pickFromMenu(
        [&] {
            app.click(plus);
            return true;
        },
        u"Attach Files…"_s));
    QQuickItem* again = app.waitForItem(isPathBar);
    ASSERT_TRUE(again) << "no file dialog opened";
    auto* fillAgain = again->property("background").value<QQuickItem*>();
    ASSERT_TRUE(fillAgain);
    EXPECT_EQ(fillAgain->property("color").value<QColor>(), kit.palette().surface());
    app.key(Qt::Key_Escape);
}
