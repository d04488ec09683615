// The invite sheet drawn offscreen and driven with the keyboard and the mouse.
#include "support/SettingsStage.h"

#include "settings/invite/SceneInviteModel.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using tarvik::testing::waitUntil;

// Takes the invite sheet through one whole invitation, from a typed address to the Done button.
// The search helper goes depth first, tests an item before its children and returns the first
// visible match, or null. The test looks items up anew before each click because the sheet shows
// different ones as the invitation moves on. It then compares what is drawn with the state of the
// SceneInviteModel behind the sheet and with the request the fake server received.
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

TEST(InviteQmlTest, TypingAnAddressReturnSendAndDone) {
    kit::testing::KitFixture kit;
    SettingsStage stage;
    tarvik::testing::QmlHarness qml{QSize(560, 640)};
    stage.server.respond("GET", q("/api/github/suggestions"),
                         Response::json(json::object{{"suggestions", json::array{}}}));
    stage.server.respond("POST", q("/api/scenes/:id/members"),
                         Response::json(201, memberJSON("p9", "s1", nullptr, "member", "charles", false,
                                                        "charles@tarvik.test")));
    stage.hold();
    SceneInviteModel sheet(stage.services(), stage.scene);
    QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Settings\nSceneInviteSheet {}"_qs,
                                  {{u"invite"_qs, QVariant::fromValue(&sheet)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // The signal is declared in QML and has no C++ member to point to, hence the text form.
    QSignalSpy dismissed(root, SIGNAL(dismissed()));
    qml.render();
    auto named = [&](const QString& name) {
        // Starts at the window's content item, so items placed beside the sheet's root are found
        // too.
        return find(qml.window().contentItem(), [&](QQuickItem* i) { return i->objectName() == name; });
    };
    auto click = [&](QQuickItem* item) {
        // A failed assertion leaves only this lambda: the missing item is reported, no click is
        // sent and the test goes on.
        ASSERT_TRUE(item);
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        qml.settle(std::chrono::milliseconds(50));
    };
    click(named(u"inviteSearch"_qs));
    // Keys go to the window and reach whatever has focus, so the click on the search field must
    // come first. Converting to Latin-1 loses nothing, as the address is plain ASCII.
    for (QChar c : u"charles@tarvik.test"_qs)
        QTest::keyClick(&qml.window(), c.toLatin1());
    qml.render();
    EXPECT_TRUE(named(u"inviteByEmail"_qs));
    // This Return only chooses the address; nothing is sent before the Send button is clicked.
    QTest::keyClick(&qml.window(), Qt::Key_Return);
    qml.render();
    EXPECT_EQ(sheet.inviteeKind(), q("email"));
    EXPECT_TRUE(named(u"inviteeCard"_qs));
    click(named(u"role-viewer"_qs));
    EXPECT_EQ(sheet.selectedRole(), q("viewer"));
    click(named(u"inviteSend"_qs));
    // The answer arrives through the event loop, and Done is looked up only after the model has
    // its outcome.
    ASSERT_TRUE(waitUntil([&] { return sheet.emailed(); }));
    qml.render();
    click(named(u"inviteDone"_qs));
    EXPECT_EQ(dismissed.count(), 1);
    // The prepared answer says member whatever was sent, so the chosen role can only be checked in
    // the request.
    EXPECT_TRUE(
        stage.server.requestsTo("POST", q("/api/scenes/:id/members")).front().body.contains("\"viewer\""));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    // The harness is declared before the model and so is destroyed after it. Removing the root
    // here keeps QML from outliving the model it is bound to.
    qml.destroyRoot();
}

} // namespace
} // namespace tarvik::settings::testing
