// The scene page's callers as the program builds them: where the routes it opens go and what its
// keys reach, in the real window.

#include "AppWindowDriver.h"

#include "jobs/browser/JobPageModel.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/main/MainViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowPageHost, InANarrowWindowNewJobOpensAJobPageOnTheStack) {
    AppWindowDriver::Options narrow;
    narrow.size = QSize(560, 800);
    AppWindowDriver app(narrow);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::shell::MainViewModel& main = *app.services().context().main();
    ASSERT_TRUE(app.waitUntil([&] { return main.compact(); }));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s) || app.waitUntil([&] { return main.compactDepth() >= 1; }));
    ASSERT_TRUE(app.waitUntil([&] { return main.compactDepth() == 1; }));
    ASSERT_TRUE(
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; }));
    app.settle(std::chrono::milliseconds(800)); // the stack's push transition
    QQuickItem* newJob = app.waitForItem(
        [](QQuickItem* i) { return i->property("symbol").toString() == u"square.and.pencil"_s; });
    ASSERT_TRUE(newJob);
    app.click(newJob);
    EXPECT_TRUE(app.waitUntil([&] { return main.compactDepth() == 2; })) << "New Job opened nothing";
    EXPECT_EQ(main.compactPage(1).value(u"kind"_s).toString(), u"job"_s);
}

TEST(AppWindowPageHost, FocusModeHidesTheSidebarAndBringsItBack) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::shell::MainViewModel& main = *app.services().context().main();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; }));
    ASSERT_FALSE(main.sidebarHidden());
    app.key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(app.waitUntil([&] { return main.sidebarHidden(); }));
    app.key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(app.waitUntil([&] { return !main.sidebarHidden(); }));
}

// A job started from the scene's composer opens in the dock with its first message: the dock makes
// one page of the new job, the one that stays, and that page holds the message for the chat page.
TEST(AppWindowPageHost, AJobStartedFromTheComposerDocksOnePageHoldingItsFirstMessage) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const QString ask = u"Summarize the release checklist"_s;
    QQuickItem* input = app.waitForItem(u"composer.input.textView"_s);
    ASSERT_TRUE(input);
    // Typing that came before the composer took the focus is typed again.
    for (int attempt = 0; attempt < 3 && input->property("text").toString() != ask; ++attempt) {
        app.settle(std::chrono::milliseconds(200));
        app.click(input);
        app.key(Qt::Key_A, Qt::ControlModifier);
        app.type(ask);
    }
    ASSERT_EQ(input->property("text").toString(), ask);
    app.key(Qt::Key_Return);

    using tarvik::jobs::browser::JobPageModel;
    const auto pages = [&] {
        QList<JobPageModel*> models;
        for (QQuickItem* item : app.findItems([](QQuickItem* i) {
                 return qobject_cast<JobPageModel*>(i->property("model").value<QObject*>()) != nullptr;
             }))
            models.append(qobject_cast<JobPageModel*>(item->property("model").value<QObject*>()));
        return models;
    };
    // A new install asks about the AI services first; agreeing goes on with the send.
    QQuickItem* agree = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            agree = app.findItem(u"composer.consentAgree"_s);
            return (agree && agree->isVisible()) || !pages().isEmpty();
        },
        std::chrono::seconds(20)))
        << "neither the AI question nor a job page came";
    if (pages().isEmpty() && agree)
        app.click(agree);
    ASSERT_TRUE(app.waitUntil([&] { return !pages().isEmpty(); }, std::chrono::seconds(20)))
        << "no job page was docked";
    app.settle(std::chrono::milliseconds(300));
    const auto shown = pages();
    ASSERT_EQ(shown.size(), 1);
    // The page is the new job's: still "new", or already the job the server made for it.
    const QString id = shown.front()->jobId();
    EXPECT_TRUE(id == u"new"_s || id.startsWith(u"job-"_s)) << id.toStdString();
    EXPECT_EQ(shown.front()->initialAsk(), u"Summarize the release checklist"_s);
}

// The scene's jobs strip: a click on a job's card docks that job's page.
TEST(AppWindowPageHost, AJobCardOpensItsJobInTheDock) {
    AppWindowDriver::Options withJobs;
    withJobs.jobsStrips = true;
    AppWindowDriver app(withJobs);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* title = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText");
    });
    ASSERT_TRUE(title) << "the jobs strip shows no card";
    app.settle(std::chrono::milliseconds(300));
    app.click(title);
    using tarvik::jobs::browser::JobPageModel;
    EXPECT_TRUE(app.waitUntil([&] {
        return app.findItem([](QQuickItem* i) {
            auto* page = qobject_cast<JobPageModel*>(i->property("model").value<QObject*>());
            return page && page->jobId() == u"j-launch-notes"_s;
        }) != nullptr;
    })) << "no page of the job was docked";
}

// In the wide window a schedule tile's "View Runs" shows the schedule's page in the detail column,
// over the scene page, and back brings the scene page as it was.
TEST(AppWindowPageHost, ViewRunsShowsTheSchedulesPageInTheWideWindow) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        boost::json::object* research = AppWindowDriver::seedScene(seed, u"s-research"_s);
        ASSERT_TRUE(research);
        (*research)["jobs"].as_array().push_back(boost::json::parse(R"({
            "id": "sub_research_digest", "title": "Weekly digest", "sceneId": "s-research",
            "status": "active", "messageCount": 0, "autoApprove": false, "isArchived": false,
            "schedule": {"cron": "0 9 * * 1", "enabled": false, "prompt": "Summarise this week's new ideas"},
            "createdAt": "2026-11-02T09:00:00.000Z", "updatedAt": "2026-12-12T09:00:00.000Z"})"));
    };
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::shell::MainViewModel& main = *app.services().context().main();
    ASSERT_FALSE(main.compact());
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* menuButton = app.waitForItem(u"scheduleMenuButton"_s, std::chrono::seconds(20));
    ASSERT_TRUE(menuButton);
    app.click(menuButton);
    QQuickItem* viewRuns = app.waitForMenuEntry(u"View Runs"_s);
    ASSERT_TRUE(viewRuns && app.waitUntilAtRest(viewRuns)) << "the tile's menu did not open";
    app.click(viewRuns);

    QQuickItem* pageMenu = app.waitForShown(u"scheduledJobMenu"_s);
    ASSERT_TRUE(pageMenu) << "View Runs showed no schedule page";
    EXPECT_TRUE(app.isOnScreen(pageMenu));
    EXPECT_TRUE(app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Weekly digest"_s) && i->inherits("QQuickText");
    }));
    EXPECT_EQ(main.splitDetailPage().value(u"kind"_s).toString(), u"scheduled"_s);
    EXPECT_EQ(main.selectedSceneId(), std::optional<QString>(u"s-research"_s));

    QQuickItem* back = app.waitForShown(u"splitDetailBack"_s);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->property("text").toString(), u"Research"_s);
    app.click(back);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"scheduledJobMenu"_s); })) << "the page stays";
    QQuickItem* again = app.waitForItem(u"scheduleMenuButton"_s);
    ASSERT_TRUE(again);
    EXPECT_TRUE(app.isOnScreen(again)) << "the scene page did not come back";
}
