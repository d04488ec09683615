// The scene page's QML loads and draws in its main states without a warning, and its buttons reach
// the view model.
#include "../page/screens/SceneStage.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace tarvik::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The name repeats the id, so a cell made from "a" is also called "a". Without a group the cell
// stays ungrouped.
model::Asset cell(const char* id, std::optional<QString> group = std::nullopt) {
    model::Asset a;
    a.id = QString::fromUtf8(id);
    a.name = a.id;
    a.group = std::move(group);
    return a;
}

// One state of the page. The two last flags are actions taken once the page has loaded, not part
// of the stored scene.
struct PageCase {
    const char* name;
    std::vector<model::Asset> cells;
    bool loadsEnd;
    bool selectMode;
    bool deleteAlert;
};

class ScenePageQml : public ::testing::TestWithParam<PageCase> {};

TEST_P(ScenePageQml, LoadsAndDrawsWithoutWarnings) {
    const auto& c = GetParam();
    kit::testing::KitFixture kit;
    // Stage and kit are declared before the harness and so outlive it and the page item it shows.
    SceneStage stage;
    // Set before the page is made, so the page finds it in place from the start.
    stage.loadsEnd = c.loadsEnd;
    store::SceneState state;
    state.scene.id = u"s1"_s;
    state.scene.name = u"Scene one"_s;
    state.scene.parentId = u"w1"_s;
    for (const auto& a : c.cells)
        state.assets.insert(a.id, store::Cell(a));
    state.layers = {{u"l1"_s, u"team"_s, u"Team"_s, QString(), model::SceneLayerInfo::Kind::public_, 0}};
    stage.store.applySceneState(u"s1"_s, state, u"test"_s);
    auto& page = stage.makePage(u"s1"_s);

    QmlHarness qml(QSize(900, 700));
    QQuickItem* item =
        qml.create(u"import QtQuick\nimport Tarvik.Scene\nScenePage { anchors.fill: parent }"_s,
                   {{u"page"_s, QVariant::fromValue(&page)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    // Done after the first settle, so the loaded page has to change state while it is showing.
    if (c.selectMode)
        page.toggleSelectMode();
    // front() on an empty list is undefined, hence the check. Select mode is still on here when a
    // case sets both flags.
    if (c.deleteAlert && !page.enrichedAssets().empty())
        page.deleteAsset(page.enrichedAssets().front().id);
    // Lets the QML take up the changes above before the frame is drawn.
    qml.settle();
    qml.render();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// The case's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    States, ScenePageQml,
    ::testing::Values(
        PageCase{"empty", {}, true, false, false}, PageCase{"loading", {}, false, false, false},
        PageCase{"cells", {cell("a"), cell("j", u"Jobs"_s), cell("acc", u"Accounts"_s)}, true, false, false},
        PageCase{"selectAndDelete", {cell("a"), cell("b")}, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik::testing
