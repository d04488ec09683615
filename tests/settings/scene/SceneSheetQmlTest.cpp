// The scene settings sheet drawn offscreen: every section loads without a QML warning, the
// sections are clicked, Escape saves and closes, and archiving asks first.
#include "support/SettingsStage.h"

#include "settings/scene/SceneSettingsModel.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using tarvik::testing::waitUntil;

// Drives the sheet with real mouse and key events in an offscreen window, then checks the model,
// the server's requests and the collected QML warnings. Each test calls show() first, looks items
// up by object name and clicks them. The search goes depth first, a parent before its children,
// and takes the first visible match, so items of a hidden section are not found.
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

// Gives null when no visible item has the name; click() turns that into a test failure.
QQuickItem* named(QQuickItem* root, const QString& name) {
    return find(root, [&](QQuickItem* i) { return i->objectName() == name; });
}

class SceneSheetQmlTest : public ::testing::Test {
  protected:
    kit::testing::KitFixture kit;
    SettingsStage stage;
    tarvik::testing::QmlHarness qml{QSize(960, 720)};
    std::unique_ptr<SceneSettingsModel> sheet;

    QQuickItem* show() {
        stage.hold();
        sheet = std::make_unique<SceneSettingsModel>(stage.services(), stage.scene);
        QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Settings\nSceneSettingsSheet {}"_qs,
                                      {{u"sheet"_qs, QVariant::fromValue(sheet.get())}});
        qml.render();
        return root;
    }
    // The mouse event takes window coordinates, so the item's centre is mapped to the scene first:
    // an item of 100 by 40 is hit at its own (50, 20). A null item ends only this helper, and the
    // calling test goes on.
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, at.toPoint());
        qml.settle(std::chrono::milliseconds(50));
    }
    // The QML root holds a bare pointer to the model. It has to go first, because the sheet member
    // is declared last and would otherwise be destroyed before the QML.
    void TearDown() override { qml.destroyRoot(); }
};

TEST_F(SceneSheetQmlTest, EverySectionShowsWithoutWarnings) {
    QQuickItem* root = show();
    ASSERT_TRUE(root) << qml.errors().toStdString();
    for (const char* section : {"design", "members", "approvals", "sharing", "usage", "general"}) {
        click(named(root, u"settingsSection-"_qs + q(section)));
        EXPECT_EQ(sheet->frame()->section(), q(section));
        // Time and a drawn frame let the section's bindings run, so that their warnings are in the
        // list checked after the loop.
        qml.settle(std::chrono::milliseconds(100));
        qml.render();
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(SceneSheetQmlTest, TypingThenEscapeSavesOnceAndAsksToClose) {
    QQuickItem* root = show();
    ASSERT_TRUE(root) << qml.errors().toStdString();
    QSignalSpy closed(sheet.get(), &SceneSettingsModel::closeRequested);
    click(named(root, u"sceneNameField"_qs));
    // End puts the cursor behind the present text, so the blank and the 2 are appended: "Launch
    // plan" becomes "Launch plan 2".
    QTest::keyClick(&qml.window(), Qt::Key_End);
    QTest::keyClick(&qml.window(), Qt::Key_Space);
    QTest::keyClick(&qml.window(), Qt::Key_2);
    EXPECT_TRUE(sheet->hasChanges());
    QTest::keyClick(&qml.window(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    const auto puts = stage.server.waitForRequests("PUT", q("/api/scenes/:id"), 1);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_TRUE(puts.front().body.contains("Launch plan 2"));
}

TEST_F(SceneSheetQmlTest, ArchiveAsksThenArchives) {
    stage.server.respond("DELETE", q("/api/scenes/:id"), Response::json(json::object{}));
    QQuickItem* root = show();
    ASSERT_TRUE(root) << qml.errors().toStdString();
    QSignalSpy archived(sheet.get(), &SceneSettingsModel::archived);
    click(named(root, u"archiveButton"_qs));
    // The search starts at the window's content item, not at the sheet's root, because a popup is
    // drawn in an overlay outside the sheet's own tree.
    QQuickItem* overlay = qml.window().contentItem();
    QQuickItem* confirm = named(overlay, u"confirmArchive"_qs);
    ASSERT_TRUE(confirm) << "no confirmation";
    // Pressing the button may only ask; the DELETE belongs to the confirmation.
    EXPECT_TRUE(stage.server.requestsTo("DELETE", q("/api/scenes/:id")).isEmpty());
    click(confirm);
    ASSERT_TRUE(waitUntil([&] { return archived.count() == 1; }));
}

} // namespace
} // namespace tarvik::settings::testing
