// The composer bar in a real window: every state loads without a warning, and Return in the text
// input starts a new job.
#include "../screens/ComposerStage.h"

#include "kit/KitFixture.h"
#include "services/auth/AuthKeys.h"
#include "support/WaitUntil.h"
#include "support/qml/OverlappingTexts.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::jobs::composer::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::QmlHarness;

// The composer is a required property, so it has to be passed when the root is created, or
// creation fails. The view is anchored to the left, right and bottom but not to the top, so its
// height stays its own and the bar sits at the window's lower edge.
const char* const bar = R"(import QtQuick
import Tarvik.Jobs
Item {
    required property JobComposerModel composer
    JobComposerView { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; composer: parent.composer }
})";

// Depth-first search over the visual children, starting with the root itself, so the first match
// in item order wins. Visibility is not looked at: a hidden item is found too, and a caller that
// cares has to ask isVisible() itself. Returns null when no item has the name.
QQuickItem* findNamed(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (auto* child : root->childItems())
        if (auto* found = findNamed(child, name))
            return found;
    return nullptr;
}

TEST(ComposerWindow, EveryStateLoadsWithoutWarnings) {
    struct Case {
        const char* what;
        std::function<void(JobComposerModel&)> prepare;
    };
    // Each entry changes one thing on a fresh composer, so a warning points to the state that
    // caused it. "empty" changes nothing and is the baseline.
    const Case cases[] = {
        {"empty", [](JobComposerModel&) {}},
        {"compact", [](JobComposerModel& c) { c.setCompact(true); }},
        {"text", [](JobComposerModel& c) { c.setInputText(u"Hello"_s); }},
        {"drop target", [](JobComposerModel& c) { c.setDropTargeted(true); }},
        {"streaming",
         [](JobComposerModel& c) {
             // A default follow-up with just this flag set; its stop callback stays unset, as
             // nothing is clicked here.
             ComposerFollowUp f;
             f.isStreaming = true;
             c.setFollowUp(f);
         }},
        {"loading",
         [](JobComposerModel& c) {
             ComposerFollowUp f;
             f.isLoading = true;
             c.setFollowUp(f);
         }},
    };
    for (const auto& c : cases) {
        // Names the state in the failure output, which would otherwise give the same line for
        // every case.
        SCOPED_TRACE(c.what);
        // The kit, the stage and the harness are made anew for each state, so nothing carries
        // over. They are destroyed in reverse order, so the composer outlives the harness that
        // shows it.
        kit::testing::KitFixture kit;
        testing::ComposerStage stage;
        // Runs before the QML is created, so the view's first bindings already see the state,
        // instead of changing into it afterwards.
        c.prepare(*stage.composer);
        QmlHarness qml(QSize(700, 240));
        auto* root =
            qml.create(QString::fromUtf8(bar), {{u"composer"_s, QVariant::fromValue(stage.composer.get())}});
        // A failed load ends the whole test, so the states after it are not tried.
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.render();
        // Read after the render, so that warnings from layout and drawing count as well as those
        // from loading.
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
        qml.destroyRoot();
    }
}

// A drag over the composer shows "Drop to upload" in the middle of the bar: the field's placeholder
// is not drawn under it, in the wide bar and in the compact one where the two would meet.
TEST(ComposerWindow, ADragOverTheComposerDrawsNoTextUnderItsDropLabel) {
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "wide");
        kit::testing::KitFixture kit;
        testing::ComposerStage stage;
        stage.composer->setCompact(compact);
        stage.composer->setDropTargeted(true);
        // 390 goes with the compact layout and 700 with the wide one; setCompact() above picks the
        // layout, and the window is sized to suit it.
        QmlHarness qml(QSize(compact ? 390 : 700, 240));
        auto* root =
            qml.create(QString::fromUtf8(bar), {{u"composer"_s, QVariant::fromValue(stage.composer.get())}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.settle(std::chrono::milliseconds(250)); // the indicator's fade
        qml.render();
        // Measured after the fade has had its time, because during it the placeholder and the
        // label could both be partly drawn.
        const QStringList overlaps = tarvik::testing::overlappingTexts(root);
        EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(u", "_s).toStdString();
        qml.destroyRoot();
    }
}

TEST(ComposerWindow, ReturnInTheInputStartsANewJob) {
    kit::testing::KitFixture kit;
    testing::ComposerStage stage;
    // Signed in, with consent on record: the send goes straight through.
    stage.shared.setText(services::ServerConfig::activeAccountKey, u"acct"_s);
    // The token is stored under the key made from the same account id, "acct", that was written as
    // the active account above. The two must agree for the account to count as signed in.
    stage.tokens.saveToken(u"tok"_s, services::authkeys::tokenKey(u"acct"_s));
    model::User user;
    user.id = u"u1"_s;
    stage.auth.setCurrentUser(user);
    // The key is an optional that is dereferenced unchecked, so it must have a value by now; the
    // user is set before it is asked for.
    stage.app.setFlag(*stage.composer->aiConsent()->cacheKey(), true);

    QmlHarness qml(QSize(700, 240));
    auto* root =
        qml.create(QString::fromUtf8(bar), {{u"composer"_s, QVariant::fromValue(stage.composer.get())}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // The test sends real key events through the window, so it is shown first.
    qml.window().show();
    qml.render();
    auto* input = findNamed(root, u"composer.input"_s);
    ASSERT_TRUE(input);
    // The text area inside the input takes the keys.
    QQuickItem* field = nullptr;
    // Recursive through a std::function that captures itself by reference. The first text edit in
    // depth-first order is kept, because of the !field check; the walk still goes on over the
    // rest. The class is matched by name since QQuickTextEdit has no public header.
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!field && item->inherits("QQuickTextEdit"))
            field = item;
        for (auto* child : item->childItems())
            visit(child);
    };
    visit(input);
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    // One press and release per character, as a person would type. The string_view leaves out the
    // literal's closing null, which a loop over the bare literal would send as a key.
    for (const char ch : std::string_view("Plan the launch"))
        QTest::keyClick(&qml.window(), ch);
    QTest::keyClick(&qml.window(), Qt::Key_Return);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !stage.opened.empty(); }));
    // Compares the whole list, so a second opening from the one Return would fail as well.
    EXPECT_EQ(stage.opened, std::vector<QString>{u"new"_s});
    const auto& message = stage.firstMessage;
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, u"Plan the launch"_s);
    EXPECT_EQ(message->sceneId, u"s1"_s);
    // Sending has to empty the input too, or the same text could be sent twice.
    EXPECT_TRUE(stage.composer->inputText().isEmpty());
    qml.destroyRoot();
}

TEST(ComposerWindow, TheCompactLayoutStopsAStreamWithItsOwnButton) {
    kit::testing::KitFixture kit;
    testing::ComposerStage stage;
    int stops = 0;
    ComposerFollowUp followUp;
    followUp.isStreaming = true;
    // Counts through a reference to the local above, so a click that stopped twice would show as
    // 2.
    followUp.onStop = [&] { ++stops; };
    stage.composer->setFollowUp(followUp);
    stage.composer->setCompact(true);
    QmlHarness qml(QSize(390, 240));
    auto* root =
        qml.create(QString::fromUtf8(bar), {{u"composer"_s, QVariant::fromValue(stage.composer.get())}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.window().show();
    qml.render();
    auto* stop = findNamed(root, u"composer.stop"_s);
    ASSERT_TRUE(stop && stop->isVisible());
    // The lookup ignores visibility, so the button is found although it is hidden, and isVisible()
    // gives the answer.
    EXPECT_FALSE(findNamed(root, u"composer.send"_s)->isVisible())
        << "the empty compact bar has no send button";
    // The click goes to the middle of the button, mapped from its own coordinates to the scene's,
    // so the test doesn't depend on where the layout puts it.
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {},
                      stop->mapToScene(QPointF(stop->width() / 2, stop->height() / 2)).toPoint());
    EXPECT_EQ(stops, 1);
    qml.destroyRoot();
}

} // namespace
} // namespace tarvik::jobs::composer::test
