/*
 * Runs a table of small QML snippets through one parameterised test, once in the light and once in
 * the dark appearance. Each round sets the theme, loads the snippet in a new harness, lets it
 * settle, draws a frame and then asks for the warnings. The colours and layout of the picture are
 * not compared: a case passes when it loads, gives a frame that is not null and logs nothing.
 */
#include "KitFixture.h"

#include "kit/theme/Theme.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each kit component loads offscreen, with fixture values, draws a frame and says nothing.
struct SmokeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // It must hold exactly one root object, as a QML document allows no more. Several components
    // are therefore wrapped in a Row or an Item.
    const char* source; // the body after "import Tarvik.Kit"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SmokeCase. A failure then shows the case's name in place of the struct's raw content.
void PrintTo(const SmokeCase& c, std::ostream* os) {
    *os << c.name;
}

class KitSmoke : public ::testing::TestWithParam<SmokeCase> {};

// The kit lives through both rounds while the harness is made anew in each, so the warnings of the
// light round are not counted again in the dark one.
TEST_P(KitSmoke, LoadsAndDrawsWithoutWarnings) {
    testing::KitFixture kit;
    for (bool dark : {false, true}) {
        // Set before the snippet loads, so its bindings see the wanted appearance from their first
        // evaluation.
        kit.services.theme().setAppearance(dark ? Theme::Appearance::Dark : Theme::Appearance::Light);
        tarvik::testing::QmlHarness qml(QSize(720, 560));
        const QString source = u"import QtQuick\nimport QtQuick.Controls\nimport Tarvik.Kit\n"_s +
                               QString::fromUtf8(GetParam().source);
        QQuickItem* item = qml.create(source);
        // A failed load leaves the test at once, with the QML errors as its message; if the light
        // round fails this way, the dark one is not tried.
        ASSERT_TRUE(item) << qml.errors().toStdString();
        // Lets work that starts after loading take place before the frame is drawn, such as the
        // toast that its case shows from Component.onCompleted.
        qml.settle();
        const QImage frame = qml.render();
        EXPECT_FALSE(frame.isNull());
        // Asked last, so that a warning from loading, settling or drawing fails the case alike.
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// Many components come with a plain case and one with little or odd input: an unknown symbol name,
// a toast host without a toast, a sheet without an item, an image without an address, a search
// over no icons. Those must stay as quiet as the plain ones. The function at the end names each
// test after its case, where GoogleTest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(
    Components, KitSmoke,
    ::testing::Values(
        SmokeCase{"SymbolIcon", "SymbolIcon { name: 'sparkles'; size: 22 }"},
        SmokeCase{"SymbolIconUnknown", "SymbolIcon { name: 'no.such.symbol' }"},
        SmokeCase{"AppearanceColor",
                  "Rectangle { color: c.color; AppearanceColor { id: c; kind: "
                  "AppearanceColor.Contrasting; hex: 'FFFFFF'; fallback: TKPalette.textSecondary } }"},
        SmokeCase{"TextField", "TKTextField { placeholderText: 'Name' }"},
        SmokeCase{"Buttons",
                  "Row { KitButton { text: 'Save'; prominent: true } KitButton { text: 'Cancel' } }"},
        SmokeCase{"Chrome",
                  "Row { ChromeCircle { ChromeButton { anchors.fill: parent; symbol: 'xmark' } } "
                  "ChromeCluster { ChromeButton { symbol: 'link' } ChromeButton { symbol: 'ellipsis' } } }"},
        SmokeCase{"Stripes", "DiagonalStripes { spacing: 8; lineOpacity: 0.1 }"},
        SmokeCase{"Shadow", "Item { KitShadow { width: 100; height: 60; blur: 20 } }"},
        SmokeCase{"Toast", "Item { ToastState { id: t } ToastHost { anchors.fill: parent; toastState: t } "
                           "Component.onCompleted: t.show('Saved', ToastState.Success) }"},
        SmokeCase{"ToastEmpty",
                  "Item { ToastState { id: t } ToastHost { anchors.fill: parent; toastState: t } }"},
        SmokeCase{"SheetCard", "FloatingSheet { item: ({ id: 'a' }); content: Component { Rectangle { "
                               "required property var sheetItem; required property var sheet } } }"},
        SmokeCase{"SheetNone", "FloatingSheet { content: Component { Item { } } }"},
        SmokeCase{"CachedImage", "CachedAsyncImage { url: 'https://127.0.0.1:1/x.png'; "
                                 "failure: Component { SymbolIcon { name: 'photo' } } }"},
        SmokeCase{"CachedImageNoUrl", "CachedAsyncImage { placeholder: Component { Rectangle { } } }"},
        SmokeCase{"ProviderIcon", "Row { ProviderIcon { sfSymbol: 'calendar'; color: '4285F4' } "
                                  "ProviderIcon { sfSymbol: 'folder'; logoUrl: '/logo.png' } }"},
        SmokeCase{"AppIconChip",
                  "Row { AppIconChip { icon: 'doc.text'; assetColor: '1A1A1A' } "
                  "AppIconChip { tileStyle: 1; assetType: 'aws/account'; statusState: 'down' } "
                  "AppIconChip { tileStyle: 2; fields: ({ logo_url: 'https://127.0.0.1:1/l.png' }) } }"},
        SmokeCase{"ArrivalBannerEmpty", "ArrivalBanner { banner: ArrivalBannerModel { } }"},
        SmokeCase{"ReportSheet",
                  "ReportContentSheet { report: ReportContentModel { sceneId: 's1'; subject: 'A job' } }"},
        SmokeCase{"TintPicker", "TintPicker { selectedColor: '26DE81'; iconName: 'house' }"},
        SmokeCase{"TintPickerNoTint", "TintPicker { }"},
        SmokeCase{"IconPicker", "IconPicker { selectedIcon: 'house'; tileStyle: 1; "
                                "icons: [{ name: 'Places', icons: ['house', 'map', 'nope'] }] }"},
        SmokeCase{"IconPickerSearch",
                  "IconPicker { searchText: 'ma'; icons: [{ name: 'Places', icons: ['house', 'map'] }] }"},
        SmokeCase{"IconPickerEmpty", "IconPicker { searchText: 'x' }"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik::kit
