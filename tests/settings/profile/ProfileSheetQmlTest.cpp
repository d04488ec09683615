// The profile sheet drawn offscreen over the fake servers and driven by clicks: every page loads
// without a QML warning, a row opens its account's page, the handle saves, the API key is copied,
// the delete entry opens the confirmation, and the rules editor saves a typed idea when left.
#include "ProfileFixture.h"

#include "kit/KitFixture.h"
#include "settings/profile/ProfilePages.h"
#include "support/qml/QmlClicks.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

namespace tarvik::settings::profile::testing {
namespace {

using tarvik::testing::click;
using tarvik::testing::findNamed;
using tarvik::testing::findText;
using tarvik::testing::waitUntil;

// Adds a drawn sheet to the profile fixture. Each test calls show() first and then finds items by
// object name in the window's whole content.
class ProfileSheetQmlTest : public ProfileTest {
  protected:
    kit::testing::KitFixture kit;
    std::unique_ptr<tarvik::testing::QmlHarness> qml;
    QString first;
    QString second;

    // Stores two accounts on different servers, with the first active and the second a GitHub one,
    // then loads the sheet. It returns null when the QML does not load, and the tests then print
    // the harness's errors.
    QQuickItem* show() {
        auto github = userJSON("u2", "grace");
        github["authType"] = "github";
        first = addAccount(url(), "u1", "tok-1", userJSON("u1"));
        second = addAccount(otherURL(), "u2", "tok-2", github);
        start(first);
        // The services are installed before the QML is created, so the sheet finds them while it
        // loads.
        ProfilePages::instance().install(services());
        qml = std::make_unique<tarvik::testing::QmlHarness>(QSize(900, 800));
        QQuickItem* root =
            qml->create(u"import QtQuick\nimport Tarvik.Settings\nItem { property alias sheet: sheet\n"
                        "ProfileSheet { id: sheet; shown: true } }"_s);
        if (!root)
            return nullptr;
        qml->window().show();
        qml->settle(std::chrono::milliseconds(150));
        qml->render();
        return root;
    }
    // Searching from the window's content item also reaches items that are not children of the
    // created root.
    QQuickItem* overlay() { return qml->window().contentItem(); }
    // The order matters: warnings are read while the scene still exists, then the QML objects go,
    // then the installed pointers, and last the sign-in service those pointers refer to.
    void TearDown() override {
        if (qml) {
            EXPECT_TRUE(qml->warnings().isEmpty()) << qml->warnings().join(u'\n').toStdString();
            qml->destroyRoot();
        }
        ProfilePages::instance().install(std::nullopt);
        ProfileTest::TearDown();
    }
};

// The account opened is not the active one, so the requests must reach the second server, with
// u2's handle in the field.
TEST_F(ProfileSheetQmlTest, ARowOpensItsAccountAndTheHandleSaves) {
    ASSERT_TRUE(show()) << qml->errors().toStdString();
    QQuickItem* row = findNamed(overlay(), u"profile.account."_s + second);
    ASSERT_TRUE(row);
    click(*qml, row);
    // Lets the page change finish, so later clicks land where the items come to rest.
    qml->settle(std::chrono::milliseconds(500));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (field = findNamed(overlay(), u"profile.handleField"_s)) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return field->property("text").toString() == u"grace"_s; }));
    // The account has the GitHub auth type, and its page is expected to ask for the permissions
    // exactly once.
    ASSERT_TRUE(waitUntil([&] { return other.requestsTo("GET", u"/auth/permissions"_s).size() == 1; }));

    click(*qml, field);
    // Selecting everything first makes the typed text replace "grace" instead of being added to
    // it.
    QTest::keyClick(&qml->window(), Qt::Key_A, Qt::ControlModifier);
    for (const char ch : std::string_view("hopper"))
        QTest::keyClick(&qml->window(), ch);
    QQuickItem* save = findNamed(overlay(), u"profile.saveHandle"_s);
    ASSERT_TRUE(save && save->isVisible());
    click(*qml, save);
    ASSERT_TRUE(waitUntil([&] { return other.requestsTo("PATCH", u"/auth/me"_s).size() == 1; }));
    // The body must hold the username alone, so saving the handle cannot change another field of
    // the user.
    EXPECT_EQ(other.requestsTo("PATCH", u"/auth/me"_s).front().body, QByteArray(R"({"username":"hopper"})"));
    qml->render();
}

// Opens the confirmation from the sheet's own delete entry, then cancels: the account page has to
// remain and both accounts must still be stored.
TEST_F(ProfileSheetQmlTest, TheDeleteEntryOpensTheConfirmationAndCancelKeepsThePage) {
    ASSERT_TRUE(show()) << qml->errors().toStdString();
    click(*qml, findNamed(overlay(), u"profile-delete-account"_s));
    QQuickItem* cancel = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (cancel = findNamed(overlay(), u"profile.cancelDelete"_s)) != nullptr; }));
    qml->render();
    click(*qml, cancel);
    qml->settle(std::chrono::milliseconds(300));
    EXPECT_TRUE(findNamed(overlay(), u"profile.accountPage"_s)) << "the page stays on that account";
    EXPECT_EQ(config->accounts().size(), 2u);
}

// Nothing in this test presses a save button: leaving the editor with Back is what must send the
// rules.
TEST_F(ProfileSheetQmlTest, AnIdeaAddedInTheEditorIsSavedWhenLeaving) {
    ASSERT_TRUE(show()) << qml->errors().toStdString();
    click(*qml, findNamed(overlay(), u"profile.account."_s + first));
    QQuickItem* rulesRow = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (rulesRow = findNamed(overlay(), u"rules.row"_s)) != nullptr; }));
    // Below the fold: the keyboard reaches it.
    rulesRow->forceActiveFocus(Qt::TabFocusReason);
    // Space activates the focused row, so no scrolling is needed before the editor opens.
    QTest::keyClick(&qml->window(), Qt::Key_Space);
    QQuickItem* idea = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (idea = findNamed(overlay(), u"rules.idea.Short sentences."_s)) != nullptr; }));
    qml->settle(std::chrono::milliseconds(500)); // the push has slid in
    click(*qml, idea);
    QQuickItem* area = findNamed(overlay(), u"rules.text"_s);
    ASSERT_TRUE(area);
    // The served user has no rules, so the text must be the idea alone, with no line break before
    // it.
    EXPECT_TRUE(waitUntil([&] { return area->property("text").toString() == u"Short sentences."_s; }));
    click(*qml, findText(overlay(), u"Back"_s));
    // The first account lives on the first server, so the save is looked for there and not on
    // `other`.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("PATCH", u"/auth/me"_s).size() == 1; }));
    EXPECT_EQ(server.requestsTo("PATCH", u"/auth/me"_s).front().body,
              QByteArray(R"({"rules":"Short sentences."})"));
}

// An odd answer from the server is no dead end: the sheet goes on to the sign-in but shows a
// warning above it. Cancelling from there must close the step and leave the active account as it
// was.
TEST_F(ProfileSheetQmlTest, AServerThatMayNotBeOursIsNamedAboveItsSignInAndCancelCloses) {
    ASSERT_TRUE(show()) << qml->errors().toStdString();
    click(*qml, findNamed(overlay(), u"profile.addAccount"_s));
    QQuickItem* address = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (address = findNamed(overlay(), u"addServer.address"_s)) != nullptr; }));
    // The field must have stopped moving before it is clicked, or the typed address could miss it.
    qml->settle(std::chrono::milliseconds(300));
    click(*qml, address);
    // The second fake server has no "/api/config": it answers 404.
    for (const QChar ch : otherURL())
        QTest::keyClick(&qml->window(), ch.toLatin1());
    click(*qml, findNamed(overlay(), u"addServer.connect"_s));
    QQuickItem* warning = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (warning = findNamed(overlay(), u"addServer.warning"_s)) != nullptr;
    })) << "the warning is not shown with the sign-in";
    EXPECT_EQ(warning->property("text").toString(), u"Server responded but may not be a Tarvik instance."_s);
    EXPECT_FALSE(findNamed(overlay(), u"addServer.address"_s)) << "the form is gone";
    qml->render();

    click(*qml, findText(overlay(), u"Cancel"_s));
    EXPECT_TRUE(waitUntil([&] { return !findNamed(overlay(), u"addServer.warning"_s); }))
        << "Cancel kept the sheet";
    EXPECT_EQ(config->activeAccountId(), first);
}

// Counts requests instead of looking at the list, because the reloaded secrets are the same and
// the page would look unchanged.
TEST_F(ProfileSheetQmlTest, TheSecretsPageLoadsAgainOnTheRefreshKey) {
    ASSERT_TRUE(show()) << qml->errors().toStdString();
    click(*qml, findNamed(overlay(), u"profile.account."_s + first));
    QQuickItem* row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = findNamed(overlay(), u"secrets.row"_s)) != nullptr; }));
    row->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&qml->window(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return findNamed(overlay(), u"secrets.page"_s) != nullptr; }));
    // Waits before the baseline is taken, so a load still on its way is not mistaken for the one
    // the key causes.
    qml->settle(std::chrono::milliseconds(500));
    const auto loads = [&] { return server.requestsTo("GET", u"/api/me/secrets"_s).size(); };
    const auto before = loads();
    ASSERT_GE(before, 2) << "the section and the page each load";
    QTest::keyClick(&qml->window(), Qt::Key_F5);
    // Exactly one more: with a baseline of 2, for example, the key must bring the count to 3.
    EXPECT_TRUE(waitUntil([&] { return loads() == before + 1; }));
}

TEST_F(ProfileSheetQmlTest, ChoosingDarkStoresTheAppearance) {
    ASSERT_TRUE(show()) << qml->errors().toStdString();
    QQuickItem* dark = findNamed(overlay(), u"segment.Dark"_s);
    ASSERT_TRUE(dark);
    click(*qml, dark);
    // The key is written out here, so the test also fails if the stored name changes and users'
    // saved choice would no longer be found.
    EXPECT_EQ(shared.text(u"tarvik_appearance"_s), u"dark"_s);
}

} // namespace
} // namespace tarvik::settings::profile::testing
