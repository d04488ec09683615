// The New Scene sheet drawn offscreen over the fake server: it loads without a QML warning, a name
// typed into the field enables Create, and a refused create shows the error alert whose OK leaves
// the sheet ready to try again.
#include "DataStoreFixture.h"

#include "kit/KitFixture.h"
#include "settings/scenes/CreateSceneModel.h"
#include "settings/scenes/SceneSheets.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

namespace tarvik::store::testing {
namespace {

using settings::scenes::CreateSceneModel;
using settings::scenes::SceneSheets;
using tarvik::testing::waitUntil;

// Fills in and submits the form with real key and mouse events, then compares what the window
// shows with the form model behind it. show() installs the store, the API and the clock in the
// shared SceneSheets instance before the QML is created, as the sheet is not handed them itself.
// Items are found depth first by name or text, visible ones only.
QQuickItem* find(QQuickItem* root, const std::function<bool(QQuickItem*)>& match) {
    if (!root)
        return nullptr;
    if (root->isVisible() && match(root))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* hit = find(child, match))
            return hit;
    }
    return nullptr;
}

QQuickItem* named(QQuickItem* root, const QString& name) {
    return find(root, [&](QQuickItem* i) { return i->objectName() == name; });
}

// Finds items by the exact text they show. An item without a text property reads as an empty
// string, so it cannot match a text that is not empty.
QQuickItem* withText(QQuickItem* root, const QString& text) {
    return find(root, [&](QQuickItem* i) { return i->property("text").toString() == text; });
}

class CreateSceneSheetQmlTest : public DataStoreTest {
  protected:
    kit::testing::KitFixture kit;
    // Created in show() and not with the fixture, so the services are installed before any QML is
    // loaded.
    std::unique_ptr<tarvik::testing::QmlHarness> qml;

    // Returns the sheet through the wrapper's alias property, or null when the QML did not load;
    // the test then prints the harness's errors.
    QObject* show() {
        DataStore& s = startInWorld({sceneIn("s1", "w1")});
        SceneSheets::instance().install(settings::scenes::SceneSheetServices{&s, api.get(), &clock});
        qml = std::make_unique<tarvik::testing::QmlHarness>(QSize(900, 700));
        QQuickItem* root =
            qml->create(q("import QtQuick\nimport Tarvik.Settings\nItem { property alias sheet: sheet\n"
                          "CreateSceneSheet { id: sheet; organizationId: \"w1\"; shown: true } }"));
        if (!root)
            return nullptr;
        qml->settle(std::chrono::milliseconds(100));
        qml->render();
        return root->property("sheet").value<QObject*>();
    }
    QQuickItem* overlay() { return qml->window().contentItem(); }
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&qml->window(), Qt::LeftButton, {}, at.toPoint());
        qml->settle(std::chrono::milliseconds(50));
    }
    // The QML goes first, while the services it uses are still there. SceneSheets outlives the
    // test, so its pointers to this fixture's store, API and clock are taken out before the base
    // class tears down.
    void TearDown() override {
        if (qml)
            qml->destroyRoot();
        SceneSheets::instance().install(std::nullopt);
        DataStoreTest::TearDown();
    }
};

TEST_F(CreateSceneSheetQmlTest, ARefusedCreateShowsTheAlertAndOkLeavesTheFormReady) {
    server.respond("POST", q("/api/scenes"), Response::error(500, q("boom")));
    // No icon suggestion can succeed in this test, so Create has to become enabled from the name
    // alone.
    server.respond("POST", q("/api/suggest-icon"), Response::error(500, q("down")));
    QObject* sheet = show();
    ASSERT_TRUE(sheet) << qml->errors().toStdString();
    auto* form = sheet->property("model").value<CreateSceneModel*>();
    ASSERT_TRUE(form);
    QQuickItem* create = named(overlay(), q("createSceneButton"));
    ASSERT_TRUE(create);
    // Without a name there is nothing to create, so the button starts disabled.
    EXPECT_FALSE(create->isEnabled());

    click(named(overlay(), q("sceneNameField")));
    for (const char key : {'A', 'c', 'm', 'e'})
        QTest::keyClick(&qml->window(), key);
    EXPECT_EQ(form->name(), q("Acme"));
    EXPECT_TRUE(create->isEnabled());
    click(create);
    ASSERT_TRUE(waitUntil([&] { return form->showingError(); }));
    // The model reports the error before the alert is necessarily on screen; the pause and the
    // drawn frame let it appear before its text is searched for.
    qml->settle(std::chrono::milliseconds(100));
    qml->render();
    EXPECT_TRUE(withText(overlay(), q("Failed to create scene. Check your connection and try again.")));
    QQuickItem* ok = withText(overlay(), q("OK"));
    click(ok);
    EXPECT_FALSE(form->showingError());
    // Create is enabled again without any typing, so another try can start straight from the open
    // sheet.
    EXPECT_TRUE(named(overlay(), q("createSceneButton"))->isEnabled());
    EXPECT_TRUE(sheet->property("visible").toBool());
    EXPECT_TRUE(qml->warnings().isEmpty()) << qml->warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::store::testing
