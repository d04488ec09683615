// The members section drawn offscreen and driven with the mouse: the role menu, the remove
// confirmation and the notice of a failure.
#include "support/SettingsStage.h"

#include "settings/members/MembersSectionModel.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using model::MemberRole;
using tarvik::testing::waitUntil;

// Searches depth first, an item before its children, and returns the first match in that order. It
// walks childItems, the visual tree, and passes over invisible items, so a closed menu's entries
// are not found. A null root gives null, which lets a failed lookup travel on to click.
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

// An item without a text property reads as an empty string here, so the text looked for must not
// be empty.
QQuickItem* byText(QQuickItem* root, const QString& text) {
    return find(root, [&](QQuickItem* i) { return i->property("text").toString() == text; });
}

// The section is declared last and so destroyed first, while the QML harness still exists.
// TearDown therefore destroys the QML root beforehand, as its bindings use the section.
class MembersQmlTest : public ::testing::Test {
  protected:
    kit::testing::KitFixture kit;
    SettingsStage stage;
    tarvik::testing::QmlHarness qml{QSize(640, 700)};
    std::unique_ptr<MembersSectionModel> section;

    // Menus and dialogs are looked up from the window's content item, because they need not lie
    // under the root that show() returns.
    QQuickItem* overlay() { return qml.window().contentItem(); }
    void click(QQuickItem* item) {
        // The assertion leaves only this helper. After a null item the test is marked failed, but
        // the caller goes on with its next line.
        ASSERT_TRUE(item);
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, at.toPoint());
        qml.settle(std::chrono::milliseconds(50));
    }
    // Fills the store by hand and also has the server answer with the same two members, so the
    // section's load cannot change what the test sees. The answer is registered before the section
    // exists, so no request can come too early. The wait for the GET and the settling after it let
    // the load finish before a test clicks. The result may be null if the QML fails to build, so
    // callers check it.
    QQuickItem* show() {
        stage.hold(MemberRole::owner);
        // What the section's own load brings: the same two members.
        stage.server.respond(
            "GET", q("/api/scenes/:id/members"),
            Response::json(json::array{memberJSON("m1", "s1", "u1", "owner", "Ada Lovelace"),
                                       memberJSON("m2", "s1", "u2", "member", "Grace Hopper")}));
        section = std::make_unique<MembersSectionModel>(stage.services());
        section->setScene(stage.scene);
        stage.store.upsertMember(member("m1", "s1", "u1", MemberRole::owner, "Ada Lovelace"));
        stage.store.upsertMember(member("m2", "s1", "u2", MemberRole::member, "Grace Hopper"));
        stage.store.bumpRevision();
        QQuickItem* root =
            qml.create(u"import QtQuick\nimport Tarvik.Settings\nMembersSection { width: 600 }"_qs,
                       {{u"section"_qs, QVariant::fromValue(section.get())}});
        qml.render();
        // This is EXPECT and not ASSERT because a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(waitUntil(
            [&] { return !stage.server.requestsTo("GET", q("/api/scenes/:id/members")).isEmpty(); }));
        qml.settle(std::chrono::milliseconds(100));
        qml.render();
        return root;
    }
    void TearDown() override { qml.destroyRoot(); }
};

TEST_F(MembersQmlTest, TheRoleMenuChangesARole) {
    stage.server.respond("PUT", q("/api/scenes/:id/members/:member"), Response::json(json::object{}));
    QQuickItem* root = show();
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // Ada is the sole owner and her role cannot be changed, so the first enabled pill is Grace's.
    QQuickItem* pill =
        find(root, [](QQuickItem* i) { return i->objectName() == u"rolePill"_qs && i->isEnabled(); });
    ASSERT_TRUE(pill) << "no role pill";
    click(pill);
    qml.settle(std::chrono::milliseconds(200));
    QQuickItem* admin = byText(overlay(), q("Admin"));
    ASSERT_TRUE(admin) << "no Admin item in the role menu";
    click(admin);
    // The click only starts the request, so the test waits for it to arrive at the server.
    EXPECT_EQ(stage.server.waitForRequests("PUT", q("/api/scenes/:id/members/:member"), 1).size(), 1);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(MembersQmlTest, RemovingAsksFirstAndAFailureEndsInANotice) {
    stage.server.respond("DELETE", q("/api/scenes/:id/members/:member"),
                         Response::error(500, q("Try later")));
    QQuickItem* root = show();
    ASSERT_TRUE(root) << qml.errors().toStdString();
    click(find(root, [](QQuickItem* i) { return i->objectName() == u"rolePill"_qs && i->isEnabled(); }));
    click(byText(overlay(), q("Remove from Scene")));
    // The question may be drawn as an item's text or held as a dialog's title, and either one
    // counts.
    ASSERT_TRUE(byText(overlay(), q("Remove Grace Hopper?")) || find(overlay(), [](QQuickItem* i) {
                    return i->property("title").toString() == u"Remove Grace Hopper?"_qs;
                }));
    // Choosing the menu entry must send nothing. The DELETE may go out only after the confirm
    // button is clicked below.
    EXPECT_TRUE(stage.server.requestsTo("DELETE", q("/api/scenes/:id/members/:member")).isEmpty());
    click(find(overlay(), [](QQuickItem* i) { return i->objectName() == u"confirmMemberAction"_qs; }));
    ASSERT_TRUE(waitUntil([&] { return section->hasNotice(); }));
    EXPECT_EQ(section->noticeTitle(), q("Couldn't remove Grace Hopper"));
    qml.render();
    // The server's own message has to reach the screen, not just the title that the section
    // composes.
    EXPECT_TRUE(byText(overlay(), q("Try later")));
    click(byText(overlay(), q("OK")));
    EXPECT_FALSE(section->hasNotice());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::settings::testing
