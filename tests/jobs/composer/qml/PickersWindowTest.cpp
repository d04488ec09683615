// The bar's pickers in a real window: the agent chip opens the agent picker and a chosen row
// becomes the composer's agent; the schedule chip opens the schedule picker and "Done" sets when
// the next job runs.
#include "../ComposerFixture.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

namespace tarvik::jobs::composer::test {
namespace {

using tarvik::testing::QmlHarness;
using tarvik::testing::Response;

// The bar is held to the bottom edge, which leaves the rest of the window above it free for the
// pickers.
const char* const bar = R"(import QtQuick
import Tarvik.Jobs
Item {
    required property JobComposerModel composer
    JobComposerView { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; composer: parent.composer }
})";

// Depth first over the visible items, popups included (they live in the window's overlay).
QQuickItem* find(QQuickItem* root, const std::function<bool(QQuickItem*)>& match) {
    // A hidden item ends the search of its whole subtree, so a null result means "not shown" and
    // not just "not there". The tests rely on this when they expect a closed picker or a hidden
    // chip to be null. A null root is accepted and gives null.
    if (!root || !root->isVisible())
        return nullptr;
    if (match(root))
        return root;
    for (auto* child : root->childItems())
        if (auto* found = find(child, match))
            return found;
    return nullptr;
}
// Searches from the window's content item and not from the created root, as a popup is not a child
// of the bar.
QQuickItem* named(QmlHarness& qml, const QString& name) {
    return find(qml.window().contentItem(), [&](QQuickItem* i) { return i->objectName() == name; });
}
// The text must match exactly. An item with no text property reads as an empty string, so it can't
// match a real label, and items of zero width are left out because they show nothing and can't be
// clicked.
QQuickItem* withText(QmlHarness& qml, const QString& text) {
    return find(qml.window().contentItem(),
                [&](QQuickItem* i) { return i->property("text").toString() == text && i->width() > 0; });
}
// Takes the result of a lookup directly, so a missing item fails here. The failure ends just this
// helper, and the test that called it continues.
void click(QmlHarness& qml, QQuickItem* item) {
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, centre.toPoint());
}

// The handle doubles as the display name, so a row can be found by its text, while the id differs
// from both: agentJSON("a2", "coder") is shown as "coder" and selected as "a2".
boost::json::object agentJSON(const char* id, const char* handle) {
    return {
        {"id", id}, {"agentId", handle}, {"displayName", handle}, {"icon", "pencil"}, {"color", "#3366ff"}};
}

class PickersWindowTest : public ComposerTest {
  protected:
    kit::testing::KitFixture kit;
};

TEST_F(PickersWindowTest, TheAgentChipOpensThePickerAndARowBecomesTheAgent) {
    auto& c = make();
    // The default is given by handle, "writer", and the test then waits for the id "a1", so
    // loading has to match the handle against the list. The answers are set up before load() asks
    // for them.
    server.respond("GET", u"/api/scenes/:id/agents"_s,
                   Response::json(boost::json::object{
                       {"agents", boost::json::array{agentJSON("a1", "writer"), agentJSON("a2", "coder")}},
                       {"default_agent_id", "writer"}}));
    server.respond("GET", u"/api/models"_s,
                   Response::json(boost::json::object{{"models", boost::json::array{}}}));
    c.load();
    // Loading is asynchronous; the picker is not opened until the default agent has arrived, so
    // the list has its rows.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.selectedAgent().id == u"a1"_s; }));

    QmlHarness qml(QSize(760, 640));
    ASSERT_TRUE(qml.create(QString::fromUtf8(bar), {{u"composer"_s, QVariant::fromValue(&c)}}))
        << qml.errors().toStdString();
    qml.window().show();
    qml.settle();
    click(qml, named(qml, u"composer.agent"_s));
    qml.settle(std::chrono::milliseconds(300));
    // Either the picker's name or one of its rows is enough to show that it is open.
    ASSERT_TRUE(named(qml, u"composer.agentPicker"_s) || withText(qml, u"coder"_s)) << "the picker shows";
    click(qml, withText(qml, u"coder"_s));
    qml.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(c.selectedAgent().id, u"a2"_s);
    // With "coder" chosen the chip no longer reads "writer", so that text could come just from a
    // row of a picker still open.
    EXPECT_FALSE(withText(qml, u"writer"_s)) << "the picker closes after a choice";
    // The user's choice is the scene's last agent now.
    ASSERT_TRUE(tarvik::testing::waitUntil(
        [&] { return !server.requestsTo("PUT", u"/api/scenes/:id"_s).isEmpty(); }));
    // Looks at the first such request, so one sent earlier for the default agent would fail the
    // test: loading must not save a choice the user didn't make.
    EXPECT_TRUE(server.requestsTo("PUT", u"/api/scenes/:id"_s).first().body.contains("a2"));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    qml.destroyRoot();
}

TEST_F(PickersWindowTest, TheScheduleChipSetsWhenTheNextJobRuns) {
    auto& c = make();
    QmlHarness qml(QSize(760, 700));
    ASSERT_TRUE(qml.create(QString::fromUtf8(bar), {{u"composer"_s, QVariant::fromValue(&c)}}))
        << qml.errors().toStdString();
    qml.window().show();
    qml.settle();
    // The lookup skips hidden items, so this holds whether the chip is hidden or not created.
    EXPECT_FALSE(named(qml, u"composer.scheduleChip"_s)) << "nothing to schedule yet";
    // Text in the input is what brings the chip up, as there is now a job to schedule.
    c.setInputText(u"Send the weekly digest"_s);
    qml.settle();
    // The pointer is used again for the second opening below, so the chip has to stay the same
    // item while a schedule is set.
    QQuickItem* chip = named(qml, u"composer.scheduleChip"_s);
    ASSERT_TRUE(chip);
    EXPECT_EQ(named(qml, u"composer.scheduleSummary"_s)->property("text").toString(), u"Now"_s);

    click(qml, chip);
    qml.settle(std::chrono::milliseconds(300));
    // Choosing a preset and confirming it are separate clicks; the schedule is read after "Done".
    click(qml, named(qml, u"schedulePicker.preset.daily"_s));
    qml.settle();
    click(qml, named(qml, u"schedulePicker.done"_s));
    qml.settle(std::chrono::milliseconds(300));
    ASSERT_TRUE(c.pendingSchedule());
    // A repeating schedule is held as a cron expression, so "Daily" must fill it in.
    EXPECT_TRUE(c.pendingSchedule()->cron);
    EXPECT_FALSE(named(qml, u"schedulePicker.done"_s)) << "the picker closes on Done";
    EXPECT_EQ(named(qml, u"composer.scheduleSummary"_s)->property("text").toString(), u"Daily"_s);

    // Opened again it starts from the pending schedule; "Now" takes it away.
    click(qml, chip);
    qml.settle(std::chrono::milliseconds(300));
    click(qml, named(qml, u"schedulePicker.preset.now"_s));
    click(qml, named(qml, u"schedulePicker.done"_s));
    qml.settle(std::chrono::milliseconds(300));
    // "Now" leaves no schedule at all, rather than one set to the present time.
    EXPECT_FALSE(c.pendingSchedule());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    qml.destroyRoot();
}

TEST_F(PickersWindowTest, TheEditingBannerCancelsAndDeletes) {
    auto& c = make();
    // The asset's own id is "cell-j1", while the job it stands for is in externalId.
    // editScheduledJob("j1") below is given the job's id, so the two are kept different here.
    model::Asset cell;
    cell.id = u"cell-j1"_s;
    cell.name = u"Morning digest"_s;
    cell.type = u"tarvik/schedule"_s;
    cell.externalId = u"j1"_s;
    // In cron order this is minute 0, hour 9, any day of the month, any month, weekday 1: Mondays
    // at 09:00. The summary chip is therefore expected to read "Mon".
    cell.fields = model::AnyCodableMap{{u"cron"_s, model::AnyCodable(u"0 9 * * 1"_s)},
                                       {u"prompt"_s, model::AnyCodable(u"Summarise the news"_s)}};
    // The assets are set before editing starts, since the name, schedule and prompt of the job
    // come from them.
    c.setEnrichedAssets({cell});
    // Editing takes over the input for the job's prompt, so this draft has to be put aside and
    // come back after both ways out.
    c.setInputText(u"My draft"_s);
    server.respond("DELETE", u"/api/jobs/j1"_s, Response::json(boost::json::object{}));

    QmlHarness qml(QSize(760, 640));
    ASSERT_TRUE(qml.create(QString::fromUtf8(bar), {{u"composer"_s, QVariant::fromValue(&c)}}))
        << qml.errors().toStdString();
    qml.window().show();
    qml.settle();
    EXPECT_FALSE(named(qml, u"composer.editingBanner"_s));
    c.editScheduledJob(u"j1"_s);
    qml.settle();
    ASSERT_TRUE(named(qml, u"composer.editingBanner"_s));
    EXPECT_TRUE(withText(qml, u"Editing: Morning digest"_s));
    EXPECT_EQ(named(qml, u"composer.scheduleSummary"_s)->property("text").toString(), u"Mon"_s);

    click(qml, named(qml, u"composer.editingCancel"_s));
    qml.settle();
    EXPECT_FALSE(c.isEditingSchedule());
    // Cancelling brings back the draft, not the prompt "Summarise the news".
    EXPECT_EQ(c.inputText(), u"My draft"_s);
    EXPECT_FALSE(named(qml, u"composer.editingBanner"_s));

    // Editing starts a second time, which also shows that a cancel leaves the job editable.
    c.editScheduledJob(u"j1"_s);
    qml.settle();
    click(qml, named(qml, u"composer.editingDelete"_s));
    qml.settle(std::chrono::milliseconds(300));
    // The first click just asks; the request belongs to this confirmation.
    click(qml, named(qml, u"composer.confirmDelete"_s));
    qml.settle(std::chrono::milliseconds(300));
    EXPECT_FALSE(c.isEditingSchedule());
    EXPECT_EQ(c.inputText(), u"My draft"_s);
    // The request may arrive later than the change in the composer, so this one waits.
    EXPECT_TRUE(server.waitForRequest("DELETE", u"/api/jobs/j1"_s));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    qml.destroyRoot();
}

// Matches hidden items too, unlike find(), and reads the root straight away, so the root must not
// be null.
QQuickItem* textEditIn(QQuickItem* root) {
    if (root->inherits("QQuickTextEdit"))
        return root;
    for (auto* child : root->childItems())
        if (auto* found = textEditIn(child))
            return found;
    return nullptr;
}

TEST_F(PickersWindowTest, AScreenshotFromTheKeysOrThePlusMenuBecomesAnAttachment) {
    auto& c = make();
    QmlHarness qml(QSize(760, 640));
    ASSERT_TRUE(qml.create(QString::fromUtf8(bar), {{u"composer"_s, QVariant::fromValue(&c)}}))
        << qml.errors().toStdString();
    qml.window().show();
    qml.settle();

    // No picture of the screen: nothing is attached, and the item is ready again.
    click(qml, named(qml, u"composer.plus"_s));
    qml.settle(std::chrono::milliseconds(200));
    click(qml, named(qml, u"composer.screenshot"_s));
    qml.settle(std::chrono::milliseconds(200));
    // The fixture's screen image is still null here, so the capture gives nothing to attach.
    EXPECT_EQ(c.attachments()->count(), 0);
    EXPECT_FALSE(c.isCapturingScreenshot());

    screen = QImage(64, 48, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before use.
    screen.fill(Qt::darkCyan);
    click(qml, named(qml, u"composer.plus"_s));
    qml.settle(std::chrono::milliseconds(200));
    click(qml, named(qml, u"composer.screenshot"_s));
    // The attachment comes in after the click has returned, so the count is waited for.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.attachments()->count() == 1; }));
    EXPECT_EQ(c.attachments()->attachments()[0].filename, u"Photo.jpg"_s);

    // The composer's keys work while its input has the focus.
    QQuickItem* field = textEditIn(named(qml, u"composer.input"_s));
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    qml.settle();
    // The model must know of the focus, not just the item, before the shortcut is pressed.
    ASSERT_TRUE(c.textInput()->focused());
    // Takes the same picture again by keyboard; the earlier attachment stays, so the count goes
    // from 1 to 2.
    QTest::keyClick(&qml.window(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.attachments()->count() == 2; }));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    qml.destroyRoot();
}

} // namespace
} // namespace tarvik::jobs::composer::test
