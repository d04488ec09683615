// The agent picker, the slider, the subscriptions sheet and the editor: each loads with no QML
// warning, and what a user clicks reaches the models.
#include "AgentFixtures.h"

#include "jobs/agents/ModelSubscriptionsModel.h"
#include "jobs/agents/ThinkingEffort.h"
#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlClicks.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvik::testing {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using namespace jobs::agents;

TEST(AgentQml, ClickingARowChoosesItAndTheSliderStoresTheLevel) {
    kit::testing::KitFixture kit;
    AgentFixture fixture;
    // Stays empty until onSelect runs, so the check near the end can tell no choice from a wrong
    // one.
    std::optional<model::Agent> chosen;
    AgentPickerHooks hooks;
    hooks.onSelect = [&](const model::Agent& a) { chosen = a; };
    hooks.holdsWorld = [](const QString&) { return true; };
    hooks.editorCalls = [&] { return fixture.calls(); };
    // The first fixture agent is the one with a reasoning config: five levels with "medium" as the
    // default. Another agent from the list would bring no levels for the slider clicks below.
    AgentPickerModel picker(fixture.inputs(), fixture.agents[0], hooks);
    QmlHarness qml(QSize(340, 700));
    QQuickItem* root = qml.create(u"import Tarvik.Jobs\nAgentPickerSheet {}"_s,
                                  {{u"picker"_s, QVariant::fromValue(&picker)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    EXPECT_GE(picker.height(), 160);
    EXPECT_LE(picker.height(), 460);

    // Stops the test here when there is no slider model, since the next lines dereference it.
    ASSERT_TRUE(picker.effort());
    click(qml, findText(root, u"High"_s));
    EXPECT_EQ(picker.effort()->preference(), u"high"_s);
    click(qml, findText(root, u"Med"_s)); // the default level stores empty text
    EXPECT_EQ(picker.effort()->preference(), u""_s);

    // The row both switches the flag and creates the subscriptions model, so the two are checked
    // separately.
    click(qml, findText(root, u"Model Subscriptions"_s));
    EXPECT_TRUE(picker.showingSubscriptions());
    ASSERT_TRUE(picker.subscriptions());
    picker.setShowingSubscriptions(false); // the sheet closes again
    // Gives the closing sheet time to go before the picker beneath it is clicked.
    qml.settle(100ms);

    // The row is a recommendation with the id "write" that points at the handle "fast". What
    // reaches the hook must be the agent behind that handle, "agt_fast", and not the
    // recommendation.
    click(qml, findText(root, u"Write quickly"_s));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, u"agt_fast"_s);
    // Comes last so that warnings raised by any click above are counted, not just those from
    // loading.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(AgentQml, NewAgentOpensTheEditorAndItsSaveReportsBack) {
    kit::testing::KitFixture kit;
    AgentFixture fixture;
    // Counts reports from the picker that its agents changed; one save should give one.
    int reloads = 0;
    AgentPickerHooks hooks;
    hooks.onAgentsChanged = [&] { ++reloads; };
    hooks.editorCalls = [&] { return fixture.calls(); };
    AgentPickerModel picker(fixture.inputs(), fixture.agents[0], hooks);
    QmlHarness qml(QSize(600, 700));
    QQuickItem* root = qml.create(u"import Tarvik.Jobs\nAgentPickerSheet {}"_s,
                                  {{u"picker"_s, QVariant::fromValue(&picker)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    click(qml, findText(root, u"New Agent"_s));
    ASSERT_TRUE(picker.editor());
    EXPECT_EQ(picker.editor()->mode(), AgentEditorMode::create);
    qml.settle(100ms); // the sheet's popup opens
    // Popup content hangs under the window's overlay and not under the created root, so the
    // editor's items are searched for from the window's content item.
    QQuickItem* overlay = qml.window().contentItem();
    // The name goes in through the model; the model choice and the save are real clicks.
    picker.editor()->setName(u"Helper"_s);
    click(qml, findText(overlay, u"Claude Haiku"_s));
    EXPECT_EQ(picker.editor()->selectedModelId(), u"anthropic/claude-haiku"_s);
    click(qml, findText(overlay, u"Create"_s));
    // Saving runs through a coroutine, so the result is waited for. Both parts matter: the agents
    // are reported as changed and the editor is gone.
    ASSERT_TRUE(waitUntil([&] { return reloads == 1 && !picker.editor(); }));
    // Lets the popup finish closing, so that warnings from its teardown are counted too.
    qml.settle(100ms);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(AgentQml, TheSubscriptionsSheetOpensAProvider) {
    kit::testing::KitFixture kit;
    // Records the provider id of every open request, in order.
    std::vector<QString> opened;
    ModelSubscriptionsModel model(
        u"w1"_s, [&](const QString&, const QString& provider) { opened.push_back(provider); });
    QmlHarness qml(QSize(520, 620));
    QQuickItem* root = qml.create(u"import Tarvik.Jobs\nModelSubscriptionsSheet {}"_s,
                                  {{u"subscriptions"_s, QVariant::fromValue(&model)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    click(qml, findText(root, u"SuperGrok"_s));
    // The row is found by its title, "SuperGrok", while the callback gets the provider's id,
    // "grok".
    ASSERT_EQ(opened, std::vector<QString>{u"grok"_s});
    EXPECT_EQ(model.selectedProviderId(), u"grok"_s);
    // Reports the browser as closed before the second click, which shows that the same provider
    // can be opened again afterwards.
    model.browserEnded();
    click(qml, findText(root, u"SuperGrok"_s));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::testing
