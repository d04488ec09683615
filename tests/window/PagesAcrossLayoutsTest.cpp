// Pages that come back across the 640 px change of layout in the real window: a new job's page
// shows the job it made, a docked job's page keeps its follow-up's attachment and its own sheets, a
// schedule's page and its edit sheet stay, and the grid is counted at the width it ends at. With a
// job docked: Escape closes only what lies on top of it, "Collapse to sidebar" is offered only where
// it acts, "Schedule this" shows the picker in the composer, and the arrival banner stays usable.

#include "AppWindowDriver.h"

#include "jobs/browser/JobPageModel.h"
#include "kit/report/ReportContentModel.h"
#include "navigation/NavigationCoordinator.h"
#include "scene/grid/AssetGridSectionModel.h"
#include "scene/grid/WidgetGridModel.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/main/MainViewModel.h"
#include "support/FakeServer.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::jobs::browser::JobPageModel;
using tarvik::testing::AppWindowDriver;

namespace {

// The height stays at 900, so a test varies just the width, which decides the layout. jobsStrips
// must be true for tests that use openReleaseNotesJob, because that helper clicks a card in the
// strip.
AppWindowDriver::Options sized(int width, bool jobsStrips = false) {
    AppWindowDriver::Options options;
    options.size = QSize(width, 900);
    options.jobsStrips = jobsStrips;
    return options;
}

// The model belongs to the running services, so the callers here ask for it after start() has
// succeeded and keep the reference no longer than the driver.
tarvik::shell::MainViewModel& mainOf(AppWindowDriver& app) {
    return *app.services().context().main();
}

// The job page on screen (the dock's or the stack's) and its model.
QQuickItem* shownJobPageItem(AppWindowDriver& app) {
    // The item is recognised by the type held in its "page" property, not by an object name, so
    // the same search works for the dock and for the stack. The width and on-screen checks pass
    // over a page item that exists but is not displayed.
    return app.findItem([&](QQuickItem* i) {
        return qobject_cast<JobPageModel*>(i->property("page").value<QObject*>()) && i->width() > 0 &&
               app.isOnScreen(i);
    });
}
// Null when no page is on screen, which can be so for a moment during a change of layout; callers
// poll it or test the result before using it.
JobPageModel* shownJobPage(AppWindowDriver& app) {
    QQuickItem* item = shownJobPageItem(app);
    return item ? qobject_cast<JobPageModel*>(item->property("page").value<QObject*>()) : nullptr;
}

// Whether the page shown is `page` and shows the job `jobId` with its title in its header.
bool showsJob(AppWindowDriver& app, JobPageModel* page, const QString& jobId, const QString& title) {
    // The pointer comparison tells the same page from a new one made for the same job. The model's
    // id and title alone would not show that the view has caught up, so the title must also be
    // found as on-screen text under the page's item.
    QQuickItem* item = shownJobPageItem(app);
    if (!item || shownJobPage(app) != page || page->jobId() != jobId || page->title() != title)
        return false;
    return AppWindowDriver::findUnder(item, [&](QQuickItem* i) {
               return AppWindowDriver::isTextItem(i) && AppWindowDriver::hasText(i, title) &&
                      app.isOnScreen(i);
           }) != nullptr;
}

// Opens the release-notes job from the scene's jobs strip and waits for its page.
JobPageModel* openReleaseNotesJob(AppWindowDriver& app) {
    // Gives null at whichever step fails, so a caller needs one check. It looks at the page's job
    // id, not at whether the job's data has arrived; a test that needs the data waits for hasJob()
    // itself.
    if (!app.openScene(u"Launch plan"_s))
        return nullptr;
    // Asking for a QQuickText makes the click land on the title's own text item and not on some
    // container that also answers to the text.
    QQuickItem* card = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText");
    });
    if (!card)
        return nullptr;
    // The click is aimed at a position, so the strip gets time to finish moving first.
    app.settle(300ms);
    app.click(card);
    JobPageModel* page = nullptr;
    // Each poll assigns page anew, and the result of the wait is dropped. After a timeout page may
    // be null or another job's page, which is why the return line tests the id once more.
    app.waitUntil([&] { return (page = shownJobPage(app)) && page->jobId() == u"j-launch-notes"_s; });
    return page && page->jobId() == u"j-launch-notes"_s ? page : nullptr;
}

// The follow-up composer's bar on screen (not the scene's).
QQuickItem* followUpBar(AppWindowDriver& app) {
    // The isFollowUp flag is what rules out the scene's composer. The attachments object must be
    // there as well, since attachmentsOf reads its row count next.
    return app.findItem([&](QQuickItem* i) {
        auto* composer = i->property("composer").value<QObject*>();
        return composer && composer->property("isFollowUp").toBool() &&
               composer->property("attachments").value<QObject*>() && app.isOnScreen(i);
    });
}
// Gives -1 when there is no bar or no list model, and 0 when the list is there but empty. A bar
// that is missing during a change of layout is thus not mistaken for one that lost its attachment.
int attachmentsOf(QQuickItem* bar) {
    QObject* composer = bar ? bar->property("composer").value<QObject*>() : nullptr;
    auto* list = composer
                     ? qobject_cast<QAbstractItemModel*>(composer->property("attachments").value<QObject*>())
                     : nullptr;
    return list ? list->rowCount() : -1;
}

// Picks `entry` from the job page's Actions menu.
bool pickJobAction(AppWindowDriver& app, const QString& entry) {
    // Searching under the page's item keeps an "Actions" button elsewhere in the window from being
    // taken.
    QQuickItem* page = shownJobPageItem(app);
    QQuickItem* actions =
        page ? AppWindowDriver::findUnder(page,
                                          [&](QQuickItem* i) {
                                              // inherits() also accepts subclasses, so the test
                                              // does not depend on which kind of Qt Quick button
                                              // the page uses.
                                              return i->inherits("QQuickAbstractButton") &&
                                                     i->property("text").toString() == u"Actions"_s &&
                                                     i->isVisible();
                                          })
             : nullptr;
    // The dock may still be sliding in.
    if (!actions || !app.waitUntilStill(actions))
        return false;
    app.click(actions);
    // The row is looked for in the whole window, because Qt Quick shows a menu in the window's
    // overlay and not under the page that opened it. A menu item is an abstract button too, so the
    // same class test fits.
    QQuickItem* row = app.waitForItem([&](QQuickItem* i) {
        return i->inherits("QQuickAbstractButton") && i->property("text").toString() == entry &&
               i->isVisible();
    });
    // While the menu is still moving, a click aimed at the row's old place could land on a
    // neighbour.
    if (!row || !app.waitUntilStill(row))
        return false;
    app.click(row);
    // True means the row was clicked, not that its sheet has opened; callers wait for the sheet
    // themselves.
    return true;
}

// The report sheet on screen and its model.
tarvik::kit::ReportContentModel* shownReport(AppWindowDriver& app) {
    // Found by the type in its "report" property, as the job page is by "page". Callers fetch it
    // again after a change of layout, since the item or its model may not be the same object.
    QQuickItem* sheet = app.findItem([&](QQuickItem* i) {
        return qobject_cast<tarvik::kit::ReportContentModel*>(i->property("report").value<QObject*>()) &&
               i->width() > 0 && app.isOnScreen(i);
    });
    return sheet ? qobject_cast<tarvik::kit::ReportContentModel*>(sheet->property("report").value<QObject*>())
                 : nullptr;
}

} // namespace

// A new job's page makes its job, and the window changes layout: the page the person then sees is
// the same page, showing the job that was made, not an empty New Job; typing there starts nothing.
// Both ways: docked first, and on the stack of pages first.
TEST(AppWindowPagesAcrossLayouts, ANewJobsPageShowsTheJobItMadeAfterEachSwitch) {
    // 1400 lies above the 640 px switch and starts with the job docked; 600 lies below it and
    // starts with the job on the stack.
    for (const int start : {1400, 600}) {
        SCOPED_TRACE(start);
        AppWindowDriver app(sized(start));
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        auto& main = mainOf(app);
        auto& navigation = app.services().navigation();
        if (start == 1400) {
            ASSERT_TRUE(app.openScene(u"Launch plan"_s));
            ASSERT_TRUE(app.dockNewJob()) << "no job docked";
        } else {
            ASSERT_TRUE(app.waitUntil([&] { return main.compact(); }));
            // Either sign is enough in the narrow layout: openScene reports success, or the stack
            // has reached depth 1, which is the scene page alone.
            ASSERT_TRUE(app.openScene(u"Launch plan"_s) ||
                        app.waitUntil([&] { return main.compactDepth() == 1; }));
            app.settle(800ms); // the stack's push
            QQuickItem* newJob = app.waitForItem([&](QQuickItem* i) {
                return i->property("symbol").toString() == u"square.and.pencil"_s && app.isOnScreen(i);
            });
            ASSERT_TRUE(newJob);
            app.click(newJob);
            // Depth 2 is the scene page at index 0 with the New Job page at index 1, the index
            // read further down.
            ASSERT_TRUE(app.waitUntil([&] { return main.compactDepth() == 2; })) << "New Job opened nothing";
        }
        // A QPointer turns null if a change of layout destroys the page. A raw pointer would
        // dangle, and could even compare equal to a new page made at the same address.
        QPointer<JobPageModel> page;
        // "new" is the id a page carries before its job exists. Waiting for it makes sure the
        // later id comes from the call below and was not there from the start.
        ASSERT_TRUE(app.waitUntil([&] { return (page = shownJobPage(app)) && page->jobId() == u"new"_s; }));
        // What the chat page reports once the server made the job of the first message.
        QMetaObject::invokeMethod(page.data(), "onJobCreated", Q_ARG(QString, u"j-launch-notes"_s));
        // The job must show before the first resize, so that a failure after it can be put down to
        // the change of layout.
        ASSERT_TRUE(app.waitUntil(
            [&] { return page && showsJob(app, page, u"j-launch-notes"_s, u"Draft the release notes"_s); }));

        // The other layout comes first and then the starting one: a start at 1400 goes to 600 and
        // back to 1400, a start at 600 goes to 1400 and back to 600. Each start therefore crosses
        // the switch in both directions.
        for (const int width : {start == 1400 ? 600 : 1400, start}) {
            SCOPED_TRACE(width);
            ASSERT_TRUE(app.setWindowWidth(width));
            EXPECT_TRUE(app.waitUntil([&] {
                return page && showsJob(app, page, u"j-launch-notes"_s, u"Draft the release notes"_s);
            })) << "the page shown is not the new job's, showing the job it made";
            if (width == 600) {
                // This one is an ASSERT because the next line reads the entry at index 1, which
                // exists only at depth 2.
                ASSERT_EQ(main.compactDepth(), 2);
                // The stack's entry must carry the made job's id. If it still said "new", the page
                // could be right on screen while the navigation state would reopen an empty job.
                EXPECT_EQ(main.compactPage(1).value(u"jobId"_s).toString(), u"j-launch-notes"_s);
                EXPECT_FALSE(navigation.dockedJobId());
            } else {
                // The job lives in one place at a time: docked with an empty stack here, on the
                // stack with nothing docked in the narrow branch.
                EXPECT_EQ(navigation.dockedJobId(), u"j-launch-notes"_s);
                EXPECT_EQ(main.compactDepth(), 0);
            }
        }
    }
}

// A docked job's follow-up holds a screenshot added with +; the page goes to the stack of pages and
// back with it.
TEST(AppWindowPagesAcrossLayouts, AFollowUpKeepsItsAttachment) {
    // The strips are switched on because openReleaseNotesJob starts from a job's card.
    AppWindowDriver app(sized(1400, true));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openReleaseNotesJob(app)) << "the job's page did not dock";
    QQuickItem* bar = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (bar = followUpBar(app)) != nullptr; })) << "no follow-up";
    // The search stays under the follow-up's bar, as the scene has a composer of its own in the
    // same window.
    QQuickItem* plus =
        AppWindowDriver::findUnder(bar, [](QQuickItem* i) { return i->objectName() == u"composer.plus"_s; });
    ASSERT_TRUE(plus && app.waitUntilStill(plus));
    app.click(plus);
    QQuickItem* screenshot = app.waitForItem(u"composer.screenshot"_s);
    ASSERT_TRUE(screenshot && app.waitUntilAtRest(screenshot));
    app.click(screenshot);
    // The bar is looked up again on each poll instead of reusing the pointer from above, which may
    // be out of date once the page has changed.
    ASSERT_TRUE(app.waitUntil([&] { return attachmentsOf(followUpBar(app)) == 1; }))
        << "no screenshot attached";

    for (const int width : {600, 1400}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(app.setWindowWidth(width));
        // Two things must hold together: the model still has its one row, and the strip that draws
        // it is on screen. Either alone would pass with the attachment kept but hidden, or with an
        // empty strip shown.
        EXPECT_TRUE(app.waitUntil([&] {
            QQuickItem* shown = followUpBar(app);
            QQuickItem* strip =
                shown ? AppWindowDriver::findUnder(
                            shown, [](QQuickItem* i) { return i->objectName() == u"composer.attachments"_s; })
                      : nullptr;
            return attachmentsOf(shown) == 1 && strip && app.isOnScreen(strip);
        })) << "the attachment was lost";
    }
}

// The job page's own sheets stay open across the changes with what was chosen and typed in them:
// Report… with a reason and a note, and Move to….
TEST(AppWindowPagesAcrossLayouts, TheJobPagesSheetsStayOpenWithWhatWasTyped) {
    AppWindowDriver app(sized(1400, true));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // Held as a QPointer because the move sheet's part compares against it after several resizes,
    // when the page might have been destroyed.
    QPointer<JobPageModel> page = openReleaseNotesJob(app);
    ASSERT_TRUE(page) << "the job's page did not dock";
    ASSERT_TRUE(app.waitUntil([&] { return page && page->hasJob(); }));
    ASSERT_TRUE(pickJobAction(app, u"Report…"_s)) << "no Report… entry";
    tarvik::kit::ReportContentModel* report = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (report = shownReport(app)) != nullptr; })) << "no report sheet";
    // value(1) gives an empty string when the list is too short, so the next line fails cleanly
    // instead of reading out of range. Choosing index 1 also lets the test notice a selection that
    // went back to 0.
    const QString reason = report->reasons().value(1);
    ASSERT_FALSE(reason.isEmpty());
    ASSERT_TRUE(app.clickText(reason));
    QQuickItem* note = app.waitForItem(
        [](QQuickItem* i) { return i->property("placeholderText").toString() == u"What happened"_s; });
    ASSERT_TRUE(note);
    app.click(note);
    app.type(u"Private numbers"_s);
    // These two pin the state before the first resize, so a mismatch later can only come from the
    // change of layout.
    ASSERT_EQ(report->reason(), 1);
    ASSERT_EQ(report->note(), u"Private numbers"_s);

    for (const int width : {600, 1400}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(app.setWindowWidth(width));
        // The contents are compared, not the model's address: a sheet built again passes as long
        // as it has the reason and the note.
        EXPECT_TRUE(app.waitUntil([&] {
            auto* shown = shownReport(app);
            return shown && shown->reason() == 1 && shown->note() == u"Private numbers"_s;
        })) << "the report sheet went, or lost what was typed";
    }
    ASSERT_TRUE(shownReport(app));
    // Closing and reopening a sheet during the switch must not count as submitting it.
    EXPECT_FALSE(shownReport(app)->sent()) << "the change of layout sent the report";
    // The report sheet lies over the docked job, so this one key press has to be used up by the
    // sheet; the docked id is checked after the sheet is gone.
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !shownReport(app); })) << "the report sheet stayed";
    EXPECT_EQ(app.services().navigation().dockedJobId(), u"j-launch-notes"_s) << "Escape closed the job too";

    ASSERT_TRUE(pickJobAction(app, u"Move to…"_s)) << "no Move to… entry";
    // The model's flag is awaited first and the picker's item after it, so a failure tells whether
    // the action or the view went wrong.
    ASSERT_TRUE(app.waitUntil([&] { return page && page->showingJobMovePicker(); }));
    const auto pickerShows = [&] {
        return app.findItem([&](QQuickItem* i) {
            // The QML engine can add a generated suffix to a type's class name, as in
            // JobMovePicker_QMLTYPE_12, so only the beginning is compared.
            return QByteArray(i->metaObject()->className()).startsWith("JobMovePicker") && i->width() > 0 &&
                   app.isOnScreen(i);
        }) != nullptr;
    };
    ASSERT_TRUE(app.waitUntil(pickerShows)) << "no move sheet";
    for (const int width : {600, 1400}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(app.setWindowWidth(width));
        EXPECT_TRUE(app.waitUntil(pickerShows)) << "the move sheet went";
        // The picker alone could belong to a second page of the same job; the address shows that
        // the first page was kept.
        EXPECT_EQ(shownJobPage(app), page.data()) << "another page of the job shows";
    }
}

// Escape closes only what is on top: the + menu over the docked job's card, then the card.
TEST(AppWindowPagesAcrossLayouts, EscapeClosesOnlyWhatIsOnTopOfTheDockedCard) {
    // At 1200 the layout is the wide one but the rail does not fit, so the docked job opens as a
    // card, which is what this test needs.
    AppWindowDriver app(sized(1200, true));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& navigation = app.services().navigation();
    ASSERT_TRUE(openReleaseNotesJob(app)) << "the job's page did not dock";
    // Checked up front, because the second Escape below is expected to close an expanded card.
    ASSERT_TRUE(app.services().context().main()->dock()->expanded()) << "the docked job is not a card";
    QQuickItem* bar = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (bar = followUpBar(app)) != nullptr; })) << "no follow-up";
    QQuickItem* plus =
        AppWindowDriver::findUnder(bar, [](QQuickItem* i) { return i->objectName() == u"composer.plus"_s; });
    ASSERT_TRUE(plus && app.waitUntilStill(plus));
    app.click(plus);
    QQuickItem* screenshot = app.waitForItem(u"composer.screenshot"_s);
    // The entry at rest shows that the menu is really open. Otherwise the first Escape would go to
    // the card and the test would blame the wrong thing.
    ASSERT_TRUE(screenshot && app.waitUntilAtRest(screenshot)) << "the + menu did not open";

    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntilGone(u"composer.screenshot"_s)) << "the + menu stayed";
    // The next check is that something did not happen, so a card that closes a little late gets
    // time to do so and be noticed.
    app.settle(300ms);
    EXPECT_EQ(navigation.dockedJobId(), u"j-launch-notes"_s) << "Escape closed the card under the menu";
    // With the menu gone the card is on top, and the same key now has to close it.
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId(); })) << "Escape left the card open";
}

// "Collapse to sidebar" (and Expand) are offered only where the rail fits the window.
TEST(AppWindowPagesAcrossLayouts, TheDocksToggleIsOfferedOnlyWhereItActs) {
    // Null stands both for no page and for no such button. A check that the button is absent
    // therefore means something only once a page is known to be shown, which is why the test waits
    // for one first.
    const auto toggle = [](AppWindowDriver& app, const QString& text) {
        QQuickItem* page = shownJobPageItem(app);
        return page ? AppWindowDriver::findUnder(page,
                                                 [&](QQuickItem* i) {
                                                     return i->inherits("QQuickAbstractButton") &&
                                                            i->property("text").toString() == text &&
                                                            app.isOnScreen(i);
                                                 })
                    : nullptr;
    };
    AppWindowDriver app(sized(1200));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.dockNewJob()) << "no job docked";
    ASSERT_TRUE(app.waitUntil([&] { return shownJobPage(app) != nullptr; }));
    // Gives a button that appears late the chance to show up before its absence is checked.
    app.settle(300ms);
    EXPECT_FALSE(toggle(app, u"Collapse to sidebar"_s)) << "offered where the rail does not fit";
    EXPECT_FALSE(toggle(app, u"Expand"_s));

    // At 1400 the rail fits and the docked job is shown as one, so Expand is the entry on offer,
    // and Collapse to sidebar appears after it has been used.
    ASSERT_TRUE(app.setWindowWidth(1400));
    QQuickItem* expand = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (expand = toggle(app, u"Expand"_s)) != nullptr; }))
        << "the rail offers no Expand";
    // The dock's own expanded() flag is what both clicks are judged by, so a button that merely
    // changed its text would not pass.
    auto* dock = app.services().context().main()->dock();
    ASSERT_TRUE(app.waitUntilStill(expand));
    app.click(expand);
    ASSERT_TRUE(app.waitUntil([&] { return dock->expanded(); }));
    QQuickItem* collapse = nullptr;
    // Looked up anew under the page now shown, since the button wanted here has another text than
    // the one just clicked.
    ASSERT_TRUE(app.waitUntil([&] { return (collapse = toggle(app, u"Collapse to sidebar"_s)) != nullptr; }));
    ASSERT_TRUE(app.waitUntilStill(collapse));
    app.click(collapse);
    EXPECT_TRUE(app.waitUntil([&] { return !dock->expanded(); })) << "Collapse to sidebar did nothing";
}

namespace {

// Research with a weekly digest scheduled, as its owner made it.
AppWindowDriver::Options withSchedule(int width) {
    // Starts from the common size and adds one job to the seed: an entry with a "schedule" object,
    // placed in the Research scene's own jobs.
    AppWindowDriver::Options options = sized(width);
    options.editSeed = [](boost::json::object& seed) {
        boost::json::object* research = AppWindowDriver::seedScene(seed, u"s-research"_s);
        // ASSERT_TRUE returns from this lambda only, not from the test. If the scene is missing,
        // the null pointer is not used, and the failure is still recorded.
        ASSERT_TRUE(research);
        (*research)["jobs"].as_array().push_back(boost::json::parse(R"({
            "id": "sub_research_digest", "title": "Weekly digest", "sceneId": "s-research",
            "userId": "u-ada", "status": "active", "messageCount": 0, "autoApprove": false,
            "isArchived": false,
            "schedule": {"cron": "0 9 * * 1", "enabled": false, "prompt": "Summarise this week's new ideas"},
            "createdAt": "2026-11-02T09:00:00.000Z", "updatedAt": "2026-12-12T09:00:00.000Z"})"));
    };
    return options;
}

// The preset chosen in the schedule sheet on screen; empty without one.
QString shownSchedulePreset(AppWindowDriver& app) {
    // The class name is matched by its beginning, for the same reason as the move picker's. The
    // preset is read from the sheet's picker object, which holds the choice before it is saved.
    QQuickItem* sheet = app.findItem([&](QQuickItem* i) {
        return QByteArray(i->metaObject()->className()).startsWith("SchedulePickerSheet") && i->width() > 0 &&
               app.isOnScreen(i);
    });
    QObject* picker = sheet ? sheet->property("picker").value<QObject*>() : nullptr;
    // An empty string never equals "daily", so a missing sheet and a wrong choice both fail the
    // callers' comparison.
    return picker ? picker->property("preset").toString() : QString();
}

// The grid section of the scene page on screen.
tarvik::scene::grid::AssetGridSectionModel* shownSection(AppWindowDriver& app) {
    // Null until a scene page with a grid is on screen, so callers check it before they read the
    // grid's width or columns.
    QQuickItem* item = app.findItem([&](QQuickItem* i) {
        return qobject_cast<tarvik::scene::grid::AssetGridSectionModel*>(
                   i->property("section").value<QObject*>()) &&
               app.isOnScreen(i);
    });
    return item ? qobject_cast<tarvik::scene::grid::AssetGridSectionModel*>(
                      item->property("section").value<QObject*>())
                : nullptr;
}

} // namespace

// The schedule's page that View Runs showed stays shown across the changes, with its Edit Schedule
// sheet open and "Every day" chosen, not saved.
TEST(AppWindowPagesAcrossLayouts, ASchedulesPageAndItsEditSheetStay) {
    // 1200 is above the switch, so the schedule's page opens in the detail column first and moves
    // to the stack at 600.
    AppWindowDriver app(withSchedule(1200));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& main = mainOf(app);
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* menuButton = app.waitForItem(u"scheduleMenuButton"_s, 20s);
    ASSERT_TRUE(menuButton && app.waitUntilStill(menuButton));
    app.click(menuButton);
    QQuickItem* viewRuns = app.waitForMenuEntry(u"View Runs"_s);
    ASSERT_TRUE(viewRuns && app.waitUntilAtRest(viewRuns));
    app.click(viewRuns);
    QQuickItem* pageMenu = app.waitForShown(u"scheduledJobMenu"_s);
    ASSERT_TRUE(pageMenu && app.waitUntilStill(pageMenu)) << "View Runs showed no schedule page";
    ASSERT_TRUE(app.pickFromMenu(
        [&] {
            app.click(pageMenu);
            return true;
        },
        u"Edit Schedule"_s))
        << "no Edit Schedule";
    // The seeded cron "0 9 * * 1" means Mondays at 9:00. Every day differs from it, so a sheet
    // filled again from the stored job would not read "daily", and the checks below would see that
    // the choice was lost.
    QQuickItem* daily = app.waitForShown(u"schedulePicker.preset.daily"_s);
    ASSERT_TRUE(daily && app.waitUntilStill(daily)) << "no schedule sheet";
    app.click(daily);
    ASSERT_EQ(shownSchedulePreset(app), u"daily"_s);
    // Saves are counted before and after instead of clearing the server's list; equal counts mean
    // that neither resize sent an update.
    const auto saves = [&] { return app.server().server().requestsTo("PATCH", u"/api/jobs/:id"_s).size(); };
    const auto savedBefore = saves();

    for (const int width : {600, 1200}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(app.setWindowWidth(width));
        EXPECT_TRUE(app.waitUntil([&] {
            QQuickItem* menu = app.findItem(u"scheduledJobMenu"_s);
            // The page's menu button and the sheet's choice are asked for in the same poll, so the
            // page must be shown at the moment the sheet still has its preset.
            return menu && app.isOnScreen(menu) && shownSchedulePreset(app) == u"daily"_s;
        })) << "the schedule's page or its sheet went";
        if (width == 600) {
            // The stack must hold the scene and the schedule's page above it before index 1 may be
            // read.
            ASSERT_EQ(main.compactDepth(), 2);
            EXPECT_EQ(main.compactPage(1).value(u"kind"_s).toString(), u"scheduled"_s);
        } else {
            // In the wide layout a schedule's page belongs to the detail column and not to the
            // dock, so splitDetailPage() is where it has to come back.
            EXPECT_EQ(main.splitDetailPage().value(u"jobId"_s).toString(), u"sub_research_digest"_s);
        }
    }
    // Checked after both resizes, so a save made on the way out or on the way back is caught.
    EXPECT_EQ(saves(), savedBefore) << "the change of layout saved the schedule";
}

// The grid counts its columns at the width it ends at: from 600 px to 1230 px the grid of about
// 880 points keeps 4 columns, as it does from 1100 px.
TEST(AppWindowPagesAcrossLayouts, TheGridCountsItsColumnsAtTheWidthItEndsAt) {
    // The run from 600 crosses the switch of layout while it widens; the run from 1100 is wide all
    // along. Both end at 1230 and must agree there.
    for (const int start : {600, 1100}) {
        SCOPED_TRACE(start);
        AppWindowDriver app(sized(start));
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Launch plan"_s) ||
                    app.waitUntil([&] { return mainOf(app).compactDepth() == 1; }));
        // A grid that has not been laid out yet has width 0, and its column count would say
        // nothing.
        ASSERT_TRUE(
            app.waitUntil([&] { return shownSection(app) && shownSection(app)->grid()->width() > 0; }));
        EXPECT_EQ(shownSection(app)->grid()->columns(), 4);
        ASSERT_TRUE(app.setWindowWidth(1230));
        // The range from 860 to 900 lies around the expected 880 and makes sure the count is read
        // at the final width, not at one passed through during the resize.
        ASSERT_TRUE(app.waitUntil([&] {
            auto* section = shownSection(app);
            return section && section->grid()->width() > 860 && section->grid()->width() < 900;
        })) << "the grid is not about 880 points wide";
        // A count made at a passing width could still be corrected or spoiled afterwards, so the
        // columns are read once things are quiet.
        app.settle(300ms);
        EXPECT_EQ(shownSection(app)->grid()->columns(), 4);
    }
}

// A cell's sheet docked in a 600 px window keeps its title on one line: a short one shows whole, a
// long one is cut; the header's controls keep their size.
TEST(AppWindowPagesAcrossLayouts, ADockedCellSheetShowsItsTitleAt600px) {
    const QString longName = u"Staging deploy of the winter release for every region"_s;
    for (const QString& name : {u"Staging"_s, longName}) {
        SCOPED_TRACE(name.toStdString());
        AppWindowDriver::Options options = sized(600);
        // The name goes into the seed, so the sheet gets its title from the cell's data like any
        // other. The lambda keeps its own copy of it.
        options.editSeed = [name](boost::json::object& seed) {
            boost::json::object* cell = AppWindowDriver::sceneAsset(seed, u"a-launch-status"_s);
            ASSERT_TRUE(cell);
            (*cell)["name"] = name.toStdString();
        };
        AppWindowDriver app(options);
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Launch plan"_s) ||
                    app.waitUntil([&] { return mainOf(app).compactDepth() == 1; }));
        app.settle(800ms); // the stack's push
        ASSERT_TRUE(app.openCell(u"a-launch-status"_s));
        QQuickItem* dock = app.waitForShown(u"detailDockButton"_s);
        ASSERT_TRUE(dock && app.waitUntilStill(dock));
        app.click(dock);
        QQuickItem* title = nullptr;
        QQuickItem* close = nullptr;
        // Half of 600 is 300: the close button's left edge must lie beyond that, in the trailing
        // half of the window. The title's text is checked too, and the wait for stillness comes
        // last, once both items are known to exist.
        ASSERT_TRUE(app.waitUntil([&] {
            title = app.findItem(u"detailHeaderTitle"_s);
            close = app.findItem(u"detailCloseButton"_s);
            return title && close && AppWindowDriver::hasText(title, name) && app.waitUntilStill(close) &&
                   close->mapToScene(QPointF()).x() > 600 / 2;
        })) << "the sheet did not dock";
        ASSERT_TRUE(app.waitUntilStill(title));
        // Selects the expectations below: the short name must be whole, the long one cut.
        const bool cut = name == longName;
        EXPECT_GT(title->width(), 0) << "no room for the title";
        EXPECT_EQ(title->property("truncated").toBool(), cut);
        EXPECT_EQ(title->property("lineCount").toInt(), 1);
        // A short title needs its full natural width, less half a point for rounding: an implicit
        // width of 50.2 asks for at least 49.7. The long one can't have that, so it must just keep
        // 40 points.
        EXPECT_GE(title->width(), cut ? 40 : title->property("implicitWidth").toDouble() - 0.5);
        // The close button's right edge in window coordinates may reach 600, the window's width,
        // plus half a point for rounding.
        EXPECT_LE(close->mapToScene(QPointF(close->width(), 0)).x(), 600.5)
            << "the header runs out of the sheet";
        // Guards against a long title squeezing the button instead of being cut itself.
        EXPECT_GE(close->width(), 32 - 0.5);
    }
}

// "Schedule this" on a finished job while another job is docked beside the scene: the person sees
// the scene's composer filled with the job's first prompt and the schedule picker over it.
TEST(AppWindowPagesAcrossLayouts, ScheduleThisWithAJobDockedShowsThePickerAndTheFilledComposer) {
    // 1400 px leaves room for the scene and its jobs strip beside the docked job, so the finished
    // job's card can be reached.
    AppWindowDriver::Options options = sized(1400, true);
    options.prepare = [](tarvik::devserver::DevServer& dev) {
        // Answers for a single job with its messages, as the composer is to be filled from the
        // first prompt.
        dev.server().route("GET", u"/api/jobs/:id"_s, [](const tarvik::testing::Request& r) {
            // Other ids get a 404, the docked j-launch-notes included. openReleaseNotesJob still
            // succeeds, because it asks only for the page's id.
            if (r.param(u"id"_s) != u"j-launch-metrics"_s)
                return tarvik::testing::Response::error(404, u"Job not found"_s);
            // The one message has the role "user", and its text "Count the sign-ups" is what the
            // composer must show at the end.
            return tarvik::testing::Response::json(boost::json::object{
                {"job",
                 {{"id", "j-launch-metrics"},
                  {"title", "Collect sign-up numbers"},
                  {"sceneId", "s-launch"},
                  {"userId", "u-ada"},
                  {"status", "done"},
                  {"createdAt", "2026-12-16T08:00:00.000Z"}}},
                {"messages", boost::json::array{{{"id", "m-1"},
                                                 {"role", "user"},
                                                 {"content", "Count the sign-ups"},
                                                 {"createdAt", "2026-12-16T08:00:00.000Z"}}}}});
        });
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openReleaseNotesJob(app)) << "the job's page did not dock";
    // A QPointer, because the strip may replace its cards while the menu is being opened; the
    // opener below tests it before each right click.
    QPointer<QQuickItem> card = app.waitForItem([&](QQuickItem* i) {
        return AppWindowDriver::isTextItem(i) && AppWindowDriver::hasText(i, u"Collect sign-up numbers"_s) &&
               app.isOnScreen(i);
    });
    ASSERT_TRUE(card) << "the jobs strip shows no finished job beside the dock";
    ASSERT_TRUE(app.pickFromMenu([&] { return card && app.rightClick(card); }, u"Schedule this"_s))
        << "no Schedule this";
    EXPECT_TRUE(app.waitUntil([&] {
        // A Qt Quick popup is a QObject but not an item, so it is found through the window's
        // object tree. Its "opened" property turns true when the opening transition has finished.
        QObject* picker = app.window()->findChild<QObject*>(u"composer.schedulePicker"_s);
        return picker && picker->property("opened").toBool();
    })) << "no schedule picker";
    EXPECT_TRUE(app.waitUntil([&] {
        QQuickItem* input = app.findItem([&](QQuickItem* i) {
            if (i->objectName() != u"composer.input.textView"_s || !app.isOnScreen(i))
                return false;
            // A job page's follow-up can hold an input of the same object name. Walking up the
            // parents finds whether a job page's model sits above the input, and such an input is
            // passed over.
            for (QQuickItem* p = i; p; p = p->parentItem())
                if (qobject_cast<JobPageModel*>(p->property("model").value<QObject*>()))
                    return false;
            return true;
        });
        // The comparison is with the whole text, so a prompt added to something already typed
        // would not pass.
        return input && input->property("text").toString() == u"Count the sign-ups"_s;
    })) << "the scene's composer is not shown filled in";
    // The docked job has to make way for the scene's composer, so nothing may be docked any more.
    EXPECT_FALSE(app.services().navigation().dockedJobId()) << "the docked job stays over the composer";
}

// The arrival banner stays usable over a cell's sheet docked at the trailing edge (beside the
// docked job's rail in a wide window, alone in a narrow one): the sheet starts below it, and its
// Open and dismiss buttons take their clicks. Its symbols are 15 and 11 points.
TEST(AppWindowPagesAcrossLayouts, TheArrivalBannerStaysUsableOverADockedCellSheet) {
    // The two widths give two neighbours for the sheet: at 1400 it shares the edge with the docked
    // job's rail, at 600 it stands alone.
    for (const int width : {1400, 600}) {
        SCOPED_TRACE(width);
        AppWindowDriver app(sized(width));
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Launch plan"_s) ||
                    app.waitUntil([&] { return mainOf(app).compactDepth() == 1; }));
        app.settle(800ms);
        if (width == 1400) {
            ASSERT_TRUE(app.dockNewJob()) << "no job docked";
        }
        ASSERT_TRUE(app.openCell(u"a-launch-status"_s));
        QQuickItem* dock = app.waitForShown(u"detailDockButton"_s);
        ASSERT_TRUE(dock && app.waitUntilStill(dock));
        app.click(dock);
        QQuickItem* sheet = nullptr;
        // The sheet's left edge must lie past the middle, so beyond 700 at 1400 and beyond 300 at
        // 600. It must also have stopped moving, because its rectangle is measured below.
        ASSERT_TRUE(app.waitUntil([&] {
            sheet = app.findItem(u"widgetDetailSheet"_s);
            return sheet && sheet->mapToScene(QPointF()).x() > width / 2 && app.waitUntilStill(sheet);
        })) << "the sheet did not dock";

        QQuickItem* banner = app.findItem([](QQuickItem* i) {
            return QString::fromUtf8(i->metaObject()->className()).startsWith(u"ArrivalBanner"_s);
        });
        ASSERT_TRUE(banner);
        // Looks under the banner only, so a button with the same text in the sheet or the page is
        // not picked. It gives null if there is none, which the ASSERT after both calls catches.
        const auto button = [&](const QString& text) {
            return AppWindowDriver::findUnder(banner, [&](QQuickItem* i) {
                return i->inherits("QQuickAbstractButton") && i->property("text").toString() == text;
            });
        };
        QQuickItem* open = button(u"Open"_s);
        QQuickItem* dismiss = button(u"Dismiss"_s);
        ASSERT_TRUE(open && dismiss && app.waitUntilStill(dismiss));
        // The sheet and the buttons have different parents, so all the rectangles are brought to
        // window coordinates before they are compared. Edges that merely touch do not count as an
        // overlap.
        const QRectF sheetRect = sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
        for (QQuickItem* b : {open, dismiss})
            EXPECT_FALSE(sheetRect.intersects(b->mapRectToScene(QRectF(0, 0, b->width(), b->height()))))
                << b->property("text").toString().toStdString() << " lies under the docked sheet";
        QQuickItem* symbol = AppWindowDriver::findUnder(banner, [](QQuickItem* i) {
            return i->property("name").toString() == u"person.crop.circle.badge.plus"_s;
        });
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->property("size").toInt(), 15);
        EXPECT_EQ(dismiss->property("symbolSize").toInt(), 11);

        // A real click tests what the rectangles can't: that no invisible item over the banner
        // takes it. The request shows that it reached the button, and the sheet still being there
        // shows that it did not act as a click outside the sheet.
        app.click(dismiss);
        EXPECT_TRUE(app.server().server().waitForRequest("POST", u"/api/me/arrivals/:id/seen"_s))
            << "the dismissal did not reach the server";
        EXPECT_TRUE(app.findItem(u"widgetDetailSheet"_s)) << "the click closed the sheet";
    }
}
