// The sheet, the page and the move picker in a real window: every form loads without a warning,
// and clicks reach the models.
#include "BrowserFixture.h"

#include "jobs/browser/AllJobsSheetModel.h"
#include "jobs/browser/JobMovePickerModel.h"
#include "jobs/browser/JobPageModel.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

namespace tarvik::jobs::browser::testing {
namespace {

// The visible item whose `text` (or accessible name) is `text`, depth first.
QQuickItem* findText(QQuickItem* root, const QString& text) {
    // Hidden items are cut off with their whole subtree, so text on a closed or inactive part of
    // the form is never returned. A null root gives null as well.
    if (!root || !root->isVisible())
        return nullptr;
    // The match is on the whole string. An item with no `text` property yields an empty string and
    // is passed over, and so is one of zero width, which could not be clicked.
    if (root->property("text").toString() == text && root->width() > 0)
        return root;
    // The parent is tested before its children, so a control that carries the text itself wins
    // over the label inside it. Among siblings the first in childItems() order wins.
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findText(child, text))
            return found;
    }
    return nullptr;
}

// Sends a real left click to the middle of the item, through the window, so whatever lies on top
// there gets it. A null item fails the test but returns only from this function; the test body
// runs on.
void click(tarvik::testing::QmlHarness& qml, QQuickItem* item) {
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, centre.toPoint());
}

// Gives each test three jobs, j0 to j2, made with 10, 11 and 12, and a finished one, d1, made with
// 5. The tests count on these: "Done 3" in the sheet test is d1 plus two jobs marked there.
class BrowserQmlTest : public BrowserTest {
  protected:
    kit::testing::KitFixture kit;
    void SetUp() override {
        BrowserTest::SetUp();
        startStore();
        for (int i = 0; i < 3; ++i)
            store->upsertJob(heldJob(qPrintable(u"j%1"_s.arg(i)), 10 + i));
        store->upsertJob(heldJob("d1", 5, model::JobStatus::done));
    }
};

TEST_F(BrowserQmlTest, TheSheetOpensJobsAndSelects) {
    QStringList opened;
    // The callback writes to `opened` by reference and QML holds a bare pointer to the sheet, so
    // the order of declaration matters: the harness goes first, then the sheet, then the list.
    AllJobsSheetModel sheet(*store, app, q("s1"), {[&](const QString& id) { opened << id; }, {}});
    tarvik::testing::QmlHarness qml(QSize(760, 640));
    QQuickItem* root =
        qml.create(u"import Tarvik.Jobs\nAllJobsSheet {}"_s, {{u"sheet"_s, QVariant::fromValue(&sheet)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.settle();
    qml.render();

    // Outside selection a click on a card opens the job; the same click further down, after
    // Select, picks the card instead.
    click(qml, findText(root, u"Job j2"_s));
    EXPECT_EQ(opened, QStringList{u"j2"_s});

    click(qml, findText(root, u"Select"_s));
    qml.settle();
    EXPECT_TRUE(sheet.isSelecting());
    click(qml, findText(root, u"Job j1"_s));
    click(qml, findText(root, u"Job j0"_s));
    qml.settle();
    EXPECT_EQ(sheet.selectedCount(), 2);
    EXPECT_TRUE(findText(root, u"2 Selected"_s));
    click(qml, findText(root, u"Mark Done"_s));
    qml.settle();
    EXPECT_FALSE(sheet.isSelecting());
    // Read back from the store rather than the sheet, to show that the bulk action got beyond the
    // model.
    EXPECT_EQ(store->job(q("j1"), q("s1"))->status, model::JobStatus::done);

    // The label holds the count: d1 was done from the start, and j0 and j1 have just joined it,
    // which makes 3. A stale count would leave no such text to click.
    click(qml, findText(root, u"Done 3"_s));
    qml.settle();
    EXPECT_EQ(sheet.filter(), JobFilter::done);
    qml.render();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(BrowserQmlTest, EveryPageFormLoadsAndItsChromeCloses) {
    // One row for each form of the page: docked, card, full page, and docked with the job id
    // "new". A null `button` means the form has no close button to try.
    struct Case {
        const char* jobId;
        bool docked;
        bool card;
        const char* button;
    };
    for (const Case& c : {Case{"j1", true, false, "Close"}, Case{"j1", false, true, "Close"},
                          Case{"j2", false, false, nullptr}, Case{"new", true, false, "Close"}}) {
        // Counter and host are made afresh for each case, so the expected count is 1 every time
        // and no callback carries over.
        int closes = 0;
        JobPageHost host;
        host.isDocked = c.docked;
        host.isCard = c.card;
        host.onClose = [&] { ++closes; };
        if (c.docked)
            host.onToggleExpanded = [] {};
        JobPageModel page(services(), q("s1"), q(c.jobId), host);
        {
            // The inner block ends the harness, and the QML bound to `page`, while the model is
            // still alive.
            tarvik::testing::QmlHarness qml(QSize(460, 700));
            QQuickItem* root =
                qml.create(u"import Tarvik.Jobs\nJobPage {}"_s, {{u"page"_s, QVariant::fromValue(&page)}});
            ASSERT_TRUE(root) << qml.errors().toStdString();
            qml.settle();
            qml.render();
            if (c.button) {
                click(qml, findText(root, q(c.button)));
                EXPECT_EQ(closes, 1) << c.jobId;
            }
            // The stand-in composer sends what is typed.
            if (!c.card && !c.docked) {
                // Only the full-page case, j2, comes here. The text is set on the model, and the
                // settle lets the form catch up before Send is clicked; sending must leave a
                // pending message id and an empty input.
                page.setInputText(u"Please continue"_s);
                qml.settle();
                click(qml, findText(root, u"Send"_s));
                EXPECT_FALSE(page.pendingMessageId().isEmpty());
                EXPECT_TRUE(page.inputText().isEmpty());
            }
            EXPECT_TRUE(qml.warnings().isEmpty()) << c.jobId << qml.warnings().join(u'\n').toStdString();
        }
    }
}

TEST_F(BrowserQmlTest, TheMenuAndTheMovePickerDraw) {
    JobPageModel page(services(), q("s1"), q("j1"), JobPageHost{});
    // The third number is the sum of the first two, 1 + 2 = 3, as in a real usage report.
    page.onTokenUsageChange(1, 2, 3, 0.25);
    int moved = 0;
    JobMovePickerModel picker(*store, clock, *store->job(q("j1"), q("s1")), [&] { ++moved; });
    tarvik::testing::QmlHarness qml(QSize(600, 700));
    // Both models are required properties, so they have to be in the initial map or creation
    // fails. The zero timer opens the menu once the event loop runs, after the item is complete.
    QQuickItem* root =
        qml.create(uR"(import QtQuick
import Tarvik.Jobs
Item {
    required property JobPageModel page
    required property JobMovePickerModel picker
    JobActionsMenu { id: menu; page: parent.page }
    Timer { interval: 0; running: true; onTriggered: menu.open() }
    JobMovePicker { width: 520; height: 560; picker: parent.picker }
})"_s,
                   {{u"page"_s, QVariant::fromValue(&page)}, {u"picker"_s, QVariant::fromValue(&picker)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.settle();
    qml.render();
    // A popup is drawn in the window's overlay and not below `root`, hence the second search from
    // the content item. The ellipsis is one character; three dots would not match.
    EXPECT_TRUE(findText(root, u"Move to\u2026"_s) ||
                findText(qml.window().contentItem(), u"Move to\u2026"_s));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// An open menu keeps its rows, and the keyboard its place among them, through store changes that
// leave its entries as they were; a change of the job's own makes them again.
TEST_F(BrowserQmlTest, AnOpenMenuKeepsItsRowsUntilItsEntriesChange) {
    JobPageModel page(services(), q("s1"), q("j1"), JobPageHost{});
    tarvik::testing::QmlHarness qml(QSize(600, 700));
    // The alias makes the menu, otherwise known only by its id inside the QML, readable from C++
    // as a property.
    QQuickItem* root = qml.create(uR"(import QtQuick
import Tarvik.Jobs
Item {
    required property JobPageModel page
    property alias menu: menu
    JobActionsMenu { id: menu; page: parent.page }
})"_s,
                                  {{u"page"_s, QVariant::fromValue(&page)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* menu = root->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    qml.settle();
    // The guarded pointer turns null when the row is destroyed, which is how the checks below tell
    // a kept row from a new one with the same text.
    const QPointer<QQuickItem> markDone = findText(qml.window().contentItem(), u"Mark Done"_s);
    ASSERT_TRUE(markDone) << "the menu did not open";
    QTest::keyClick(&qml.window(), Qt::Key_Down);
    QTest::keyClick(&qml.window(), Qt::Key_Down);
    qml.settle();
    // The index is recorded, not assumed; -1 would mean that the keys reached no row, and the
    // later comparison would prove nothing.
    const int place = menu->property("currentIndex").toInt();
    ASSERT_GE(place, 0);

    store->upsertJob(heldJob("j2", 40)); // another job of the scene
    auto same = *store->job(q("j1"), q("s1"));
    store->upsertJob(same); // the job itself, as it was
    qml.settle();
    EXPECT_TRUE(markDone) << "the rows were made again";
    EXPECT_EQ(menu->property("currentIndex").toInt(), place);
    EXPECT_TRUE(menu->property("opened").toBool());

    // A changed status does alter the entries: the old row must be gone, and "Mark Open" stands in
    // for "Mark Done".
    auto done = same;
    done.status = model::JobStatus::done;
    store->upsertJob(done);
    qml.settle();
    EXPECT_FALSE(markDone);
    EXPECT_TRUE(findText(qml.window().contentItem(), u"Mark Open"_s));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::jobs::browser::testing
