// The page the program was on when it last ran, restored when the main view shows, in the real
// window: it stays the one page shown over its scene when the window narrows to the stack of pages
// and widens again.

#include "AppWindowDriver.h"

#include "jobs/browser/JobPageModel.h"
#include "navigation/NavigationCoordinator.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/main/MainViewModel.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::jobs::browser::JobPageModel;
using tarvik::testing::AppWindowDriver;

namespace {

// The job pages on screen (the dock's or the stack's), each once.
QList<JobPageModel*> shownJobPages(AppWindowDriver& app) {
    QList<JobPageModel*> pages;
    for (QQuickItem* item : app.findItems([&](QQuickItem* i) {
             return qobject_cast<JobPageModel*>(i->property("page").value<QObject*>()) && i->width() > 0 &&
                    app.isOnScreen(i);
         })) {
        auto* page = qobject_cast<JobPageModel*>(item->property("page").value<QObject*>());
        if (!pages.contains(page))
            pages.append(page);
    }
    return pages;
}

// Whether the one job page shown is `page`, on the job `jobId`, with `title` among the texts shown.
bool showsOnly(AppWindowDriver& app, JobPageModel* page, const QString& jobId, const QString& title) {
    if (!page || shownJobPages(app) != QList<JobPageModel*>{page} || page->jobId() != jobId)
        return false;
    return app.findItem([&](QQuickItem* i) {
        return AppWindowDriver::isTextItem(i) && AppWindowDriver::hasText(i, title) && app.isOnScreen(i);
    }) != nullptr;
}

} // namespace

// What the launch route can bring back over Launch plan: a job's page (docked beside the scene) and
// a new job's page. Narrowed below 640 px, the window shows the same page on top of the scene's
// stack; widened again, docked again; the scene stays Launch plan throughout.
TEST(AppWindowLaunchRoute, TheRestoredPageStaysShownAcrossTheChangeOfLayout) {
    struct Case {
        QString jobId;
        QString title;
    };
    for (const Case& c :
         {Case{u"j-launch-notes"_s, u"Draft the release notes"_s}, Case{u"new"_s, u"New Job"_s}}) {
        SCOPED_TRACE(c.jobId.toStdString());
        AppWindowDriver::Options options;
        options.size = QSize(1400, 900);
        AppWindowDriver app(options);
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        auto& main = *app.services().context().main();
        auto& navigation = app.services().navigation();
        ASSERT_TRUE(app.waitUntil([&] { return app.services().store().scene(u"s-launch"_s).has_value(); }));

        // The main view shows again over what the last run left: that page of Launch plan.
        navigation.saveRouteRecord(u"w-studio"_s, u"s-launch"_s, c.jobId);
        main.viewShown();
        QPointer<JobPageModel> page;
        ASSERT_TRUE(app.waitUntil([&] {
            const QList<JobPageModel*> shown = shownJobPages(app);
            page = shown.size() == 1 ? shown.front() : nullptr;
            return page && showsOnly(app, page, c.jobId, c.title);
        })) << "the restored page is not shown";
        ASSERT_EQ(navigation.dockedJobId(), c.jobId);

        for (const int width : {600, 1400}) {
            SCOPED_TRACE(width);
            ASSERT_TRUE(app.setWindowWidth(width));
            ASSERT_TRUE(app.waitUntil([&] { return main.compact() == (width == 600); }));
            EXPECT_TRUE(app.waitUntil([&] { return showsOnly(app, page, c.jobId, c.title); }))
                << "the page shown is not the restored one";
            EXPECT_EQ(main.selectedSceneId(), u"s-launch"_s);
            if (width == 600) {
                EXPECT_EQ(main.compactPageKeys().size(), 2);
                EXPECT_EQ(main.compactPage(0).value(u"sceneId"_s).toString(), u"s-launch"_s);
                EXPECT_EQ(main.compactPage(1).value(u"jobId"_s).toString(), c.jobId);
                EXPECT_FALSE(navigation.dockedJobId());
            } else {
                EXPECT_EQ(navigation.dockedJobId(), c.jobId);
                EXPECT_EQ(main.compactDepth(), 0);
                EXPECT_TRUE(main.splitDetailPage().isEmpty());
            }
        }
    }
}
