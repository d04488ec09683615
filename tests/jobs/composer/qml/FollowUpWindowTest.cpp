// The job page's composer in a real window: what is typed and sent there reaches the page, and its
// button stops a streaming answer.
#include "jobs/browser/BrowserFixture.h"

#include "jobs/browser/JobPageModel.h"
#include "jobs/composer/ComposerPages.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

namespace tarvik::jobs::composer::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using browser::JobPageHost;
using browser::JobPageModel;
using store::testing::q;
using tarvik::testing::QmlHarness;

// Hidden items match as well, and null means that no item below the root has the name.
QQuickItem* findNamed(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (auto* child : root->childItems())
        if (auto* found = findNamed(child, name))
            return found;
    return nullptr;
}

// Gets from the named input to the item that really takes the keys. Returns the first text edit in
// depth-first order, or null; the root itself may be the match.
QQuickItem* textEditIn(QQuickItem* root) {
    if (root->inherits("QQuickTextEdit"))
        return root;
    for (auto* child : root->childItems())
        if (auto* found = textEditIn(child))
            return found;
    return nullptr;
}

// A null item is a fatal failure, but ASSERT_TRUE returns from this helper alone: the calling test
// goes on with its next line. Such an assertion also needs the helper to return void.
void click(QmlHarness& qml, QQuickItem* item) {
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, centre.toPoint());
}

// Puts a signed-in user with consent and one job in the store, and installs the factory that gives
// the job page its real composer. The factory is held by a shared instance outside the fixture, so
// TearDown has to take it out again.
class FollowUpWindowTest : public browser::testing::BrowserTest {
  protected:
    kit::testing::KitFixture kit;
    void SetUp() override {
        BrowserTest::SetUp();
        startStore();
        model::User user;
        user.id = u"u1"_s;
        auth->setCurrentUser(user);
        // The consent object is a temporary, built just to get the key for the current user's
        // state; setting that flag is what records the consent.
        app.setFlag(*settings::profile::AIConsent(*api, *auth, app).cacheKey(), true);
        store->upsertJob(browser::testing::heldJob("j1", 10));
        // The function captures this and refers to the fixture's own store, services and clock, so
        // it may be called only while the fixture is alive.
        ComposerPages::instance().install([this](std::function<void(const QString&)> open) {
            // The values are matched to the fields by position, so the empty braces matter:
            // leaving one out would shift all that follow. The page's own open function is passed
            // through.
            return JobComposerServices{*store, *api, *cache, *auth, *drafts, app,        clock,
                                       {},     open, {},     {},    {},      jobs.get(), {}};
        });
    }
    void TearDown() override {
        // Replaces the factory with an empty one before the base takes down the services it refers
        // to.
        ComposerPages::instance().install({});
        BrowserTest::TearDown();
    }
};

TEST_F(FollowUpWindowTest, TypingAndSendingInTheJobPageReachesThePage) {
    JobPageModel page(services(), q("s1"), q("j1"), JobPageHost{});
    // Set before the page's QML exists, so the composer has to pick up a draft that is already
    // there, not just follow later changes.
    page.setInputText(u"Draft kept for j1"_s);
    QmlHarness qml(QSize(520, 700));
    QQuickItem* root = qml.create(
        u"import QtQuick\nimport Tarvik.Jobs\nJobPage { composer: Component { JobFollowUpComposer {} } }"_s,
        {{u"page"_s, QVariant::fromValue(&page)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.window().show();
    qml.settle();
    // The field takes keys once the chat page is ready (it reports so) and the messages are in.
    EXPECT_TRUE(page.isLoadingMessages());
    page.onReady();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !page.isLoadingMessages(); }));
    qml.settle();
    qml.render();

    QQuickItem* input = findNamed(root, u"composer.input"_s);
    ASSERT_TRUE(input) << "the real composer takes the slot";
    QQuickItem* field = textEditIn(input);
    ASSERT_TRUE(field);
    // Read from the text edit itself and not from the model, so it proves that the draft got as
    // far as the field.
    EXPECT_EQ(field->property("text").toString(), u"Draft kept for j1"_s) << "the page's draft shows";

    // Replace the draft with a new question and press the send button.
    field->forceActiveFocus();
    // Selects the whole draft, so the first typed character replaces it. Without this the new
    // words would be added to "Draft kept for j1".
    QTest::keyClick(&qml.window(), Qt::Key_A, Qt::ControlModifier);
    for (const char ch : std::string_view("Go on"))
        QTest::keyClick(&qml.window(), ch);
    // The field publishes its text after a short pause in the typing.
    clock.advance(std::chrono::seconds(1));
    // The clock is the fixture's own and doesn't move by itself; after the jump the event loop
    // still has to run for the text to reach the page.
    qml.settle();
    EXPECT_EQ(page.inputText(), u"Go on"_s) << "the page keeps what is typed (its draft)";
    click(qml, findNamed(root, u"composer.send"_s));
    // Checked with no wait, so the click itself must hand the message to the page.
    ASSERT_TRUE(page.pendingMessage());
    EXPECT_EQ(page.pendingMessage()->text, u"Go on"_s);
    // Both ends are checked: the page's draft and the field on screen have to be empty after a
    // send.
    EXPECT_TRUE(page.inputText().isEmpty());
    EXPECT_TRUE(field->property("text").toString().isEmpty());

    // While the answer streams the same button stops it.
    page.onStreamingChange(true);
    qml.settle();
    // A stop shows as a change of this id. Its value doesn't matter, so the old one is kept for
    // comparison.
    const QString before = page.stopSignalId();
    // Looked up again under the send button's name: in this layout one button has both roles,
    // whereas the compact bar has a separate "composer.stop".
    QQuickItem* stop = findNamed(root, u"composer.send"_s);
    ASSERT_TRUE(stop);
    click(qml, stop);
    EXPECT_NE(page.stopSignalId(), before);
    qml.render();
    // Checked at the end, so it covers loading, typing, sending and stopping together.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    qml.destroyRoot();
}

} // namespace
} // namespace tarvik::jobs::composer::test
