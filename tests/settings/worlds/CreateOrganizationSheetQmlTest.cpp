// The New World sheet drawn offscreen over the fake server: it loads without a QML warning, a
// typed name enables Create, and a refused create shows why while the sheet stays open.
#include "DataStoreFixture.h"

#include "kit/KitFixture.h"
#include "settings/worlds/CreateOrganizationModel.h"
#include "settings/worlds/WorldSheets.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

namespace tarvik::store::testing {
namespace {

using settings::worlds::CreateOrganizationModel;
using settings::worlds::WorldSheets;
using tarvik::testing::waitUntil;

// Drives the sheet as a user would, with real mouse and key events on an offscreen window, and
// looks items up in the visual tree. The search goes depth first and returns the first visible
// match or null, so finding an item also shows that it is visible. The fixture installs the
// services globally before the QML is created and takes them away again after the QML is
// destroyed. The test then types a name, presses the button and reads the result from both the
// model and the drawn items.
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

class CreateOrganizationSheetQmlTest : public DataStoreTest {
  protected:
    kit::testing::KitFixture kit;
    std::unique_ptr<tarvik::testing::QmlHarness> qml;

    // Returns the sheet object, or null if the QML did not load; the harness then holds the
    // errors.
    QObject* show() {
        DataStore& s = startInWorld({sceneIn("s1", "w1")});
        settings::worlds::WorldSheetServices services;
        services.settings.store = &s;
        services.settings.api = api.get();
        services.settings.clock = &clock;
        // The QML text below passes no services to the sheet, so they have to be in place before
        // it is created.
        WorldSheets::instance().install(services);
        qml = std::make_unique<tarvik::testing::QmlHarness>(QSize(900, 700));
        // The alias on the outer Item is what lets C++ reach the sheet through property("sheet").
        QQuickItem* root =
            qml->create(q("import QtQuick\nimport Tarvik.Settings\nItem { property alias sheet: sheet\n"
                          "CreateOrganizationSheet { id: sheet; shown: true } }"));
        if (!root)
            return nullptr;
        qml->settle(std::chrono::milliseconds(100));
        qml->render();
        return root->property("sheet").value<QObject*>();
    }
    // The search starts at the window's content item, so it also finds items that are not children
    // of the created root.
    QQuickItem* overlay() { return qml->window().contentItem(); }
    // Clicks the middle of the item in scene coordinates. A null item ends only this helper, not
    // the calling test.
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&qml->window(), Qt::LeftButton, {}, at.toPoint());
        qml->settle(std::chrono::milliseconds(50));
    }
    // The order matters: the QML goes first while its services still exist, then the installed
    // pointers to the store, api and clock are cleared, and only then does the base class take its
    // part down.
    void TearDown() override {
        if (qml)
            qml->destroyRoot();
        WorldSheets::instance().install(std::nullopt);
        DataStoreTest::TearDown();
    }
};

TEST_F(CreateOrganizationSheetQmlTest, ARefusedCreateShowsWhyAndTheSheetStaysOpen) {
    server.respond("POST", q("/api/orgs"), Response::error(500, q("boom")));
    server.respond("POST", q("/api/suggest-icon"), Response::error(500, q("down")));
    QObject* sheet = show();
    ASSERT_TRUE(sheet) << qml->errors().toStdString();
    auto* form = sheet->property("model").value<CreateOrganizationModel*>();
    ASSERT_TRUE(form);
    QQuickItem* create = named(overlay(), q("createWorldButton"));
    ASSERT_TRUE(create);
    EXPECT_FALSE(create->isEnabled());

    // The click gives the field the focus; the keys below are sent to the window, not to an item.
    click(named(overlay(), q("worldNameField")));
    for (const char key : {'A', 'c', 'm', 'e'})
        QTest::keyClick(&qml->window(), key);
    EXPECT_EQ(form->name(), q("Acme"));
    EXPECT_TRUE(create->isEnabled());
    click(create);
    ASSERT_TRUE(waitUntil([&] { return !form->createError().isEmpty(); }));
    // The model has its error by now, but the items need a moment to follow before they are looked
    // up.
    qml->settle(std::chrono::milliseconds(50));
    qml->render();
    QQuickItem* error = named(overlay(), q("createWorldError"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->property("text").toString().startsWith(q("Couldn't create the world")));
    EXPECT_TRUE(named(overlay(), q("createWorldButton"))->isEnabled());
    EXPECT_TRUE(sheet->property("visible").toBool());
    // Checked last so that it covers loading, typing and the refusal.
    EXPECT_TRUE(qml->warnings().isEmpty()) << qml->warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::store::testing
