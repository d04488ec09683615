// The scene's all-jobs sheet in the real window: its cards are the scene's job cards (the cells a
// job touched, its people, its age) and a card's menu draws its symbols, Delete in the error tone.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include "shell/entry/ShellServices.h"
#include "store/DataStore.h"

#include <QColor>
#include <QCursor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QString classOf(const QQuickItem* item) {
    return QString::fromUtf8(item->metaObject()->className());
}

// The first item under `root` whose QML type is `type` (its class name starts with "<type>_").
QQuickItem* ofType(QQuickItem* root, const QString& type) {
    return AppWindowDriver::findUnder(root,
                                      [&](QQuickItem* i) { return classOf(i).startsWith(type + u'_'); });
}

} // namespace

TEST(AppWindowAllJobs, TheSheetDrawsTheScenesJobCardsAndTheirMenu) {
    AppWindowDriver::Options options = tarvik::testing::jobsStripsOn();
    // The release-notes job changed the checklist.
    options.editSeed = [](boost::json::object& seed) {
        boost::json::object* launch = AppWindowDriver::seedScene(seed, u"s-launch"_s);
        ASSERT_TRUE(launch);
        for (auto& job : (*launch)["jobs"].as_array())
            if (job.as_object()["id"] == "j-launch-notes")
                job.as_object()["affectedAssetIds"] = boost::json::array{"a-launch-tasks"};
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(tarvik::testing::openAllJobs(app)) << "the scene shows no jobs strip";

    // The job's card: the checklist's icon, Ada and the Writer agent, its age.
    QQuickItem* card = app.waitForShown(u"allJobsCard_j-launch-notes"_s, std::chrono::seconds(20));
    ASSERT_TRUE(card) << "the all-jobs sheet shows no card of the job";
    QQuickItem* drawn = ofType(card, u"JobMediumCard"_s);
    ASSERT_TRUE(drawn) << "the card is not the scene's job card";
    EXPECT_TRUE(app.isOnScreen(drawn));
    EXPECT_GE(card->height(), drawn->height()) << "the grid cuts the card";
    QQuickItem* people = ofType(drawn, u"JobPeople"_s);
    ASSERT_TRUE(people);
    EXPECT_TRUE(people->isVisible());
    QQuickItem* icons = ofType(drawn, u"AssetIconStack"_s);
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->isVisible()) << "no icons of the cells the job touched";
    EXPECT_FALSE(drawn->property("ageText").toString().isEmpty());

    // Its menu: symbols before the entries, Delete in the error tone.
    QCursor::setPos(app.window()->mapToGlobal(app.centerOf(card).toPoint()));
    app.click(card, Qt::RightButton);
    QQuickItem* remove = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        remove = app.findItem([](QQuickItem* i) {
            return AppWindowDriver::hasText(i, u"Delete"_s) && i->inherits("QQuickAbstractButton") &&
                   !AppWindowDriver::menuRect(i).isEmpty();
        });
        return remove != nullptr;
    })) << "the card's menu did not open";
    QQuickItem* open = app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Open Job"_s) && i->inherits("QQuickAbstractButton");
    });
    ASSERT_TRUE(open);
    const auto symbolOf = [](QQuickItem* entry) {
        QQuickItem* icon = ofType(entry, u"SymbolIcon"_s);
        return icon ? icon->property("name").toString() : QString();
    };
    EXPECT_EQ(symbolOf(open), u"arrow.right.circle"_s);
    EXPECT_EQ(symbolOf(remove), u"trash"_s);
    const auto textColour = [](QQuickItem* entry) {
        QQuickItem* text = AppWindowDriver::findUnder(entry, [](QQuickItem* i) {
            return i->inherits("QQuickText") && !classOf(i).startsWith(u"SymbolIcon"_s);
        });
        return text ? text->property("color").value<QColor>() : QColor();
    };
    EXPECT_NE(textColour(remove), textColour(open)) << "Delete draws like the others";
    EXPECT_GT(textColour(remove).redF(), textColour(remove).greenF() + 0.3)
        << "Delete is not in the error tone";
}

namespace {

// The ids of the sheet's cards on screen, in the order a person reads them (row by row).
QStringList cardsInOrder(AppWindowDriver& app) {
    QList<QQuickItem*> cards = app.findItems([&app](QQuickItem* i) {
        return i->objectName().startsWith(u"allJobsCard_"_s) && i->width() > 0 && app.isOnScreen(i);
    });
    std::sort(cards.begin(), cards.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene({0, 0});
        const QPointF pb = b->mapToScene({0, 0});
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList ids;
    for (QQuickItem* card : cards)
        ids << card->objectName().mid(int(qstrlen("allJobsCard_")));
    return ids;
}

} // namespace

// The sheet lists the filter's jobs newest first; a filter's segment shows that filter's jobs and
// no others; and a card follows its job when the job changes while the sheet shows it.
TEST(AppWindowAllJobs, AFilterShowsItsJobsNewestFirstAndACardFollowsItsJob) {
    AppWindowDriver app(tarvik::testing::jobsStripsOn());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(tarvik::testing::openAllJobs(app)) << "the scene shows no jobs strip";

    // Open: the active jobs, not archived, the latest change first.
    const QStringList open{u"j-launch-notes"_s, u"j-launch-7"_s, u"j-launch-5"_s, u"j-launch-4"_s};
    EXPECT_TRUE(app.waitUntil([&] { return cardsInOrder(app).mid(0, open.size()) == open; }))
        << cardsInOrder(app).join(u", "_s).toStdString();

    QQuickItem* done = app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickAbstractButton") && i->property("text").toString().startsWith(u"Done "_s);
    });
    ASSERT_TRUE(done) << "no Done segment";
    app.click(done);
    const QStringList finished{u"j-launch-6"_s, u"j-launch-metrics"_s, u"j-launch-3"_s};
    EXPECT_TRUE(app.waitUntil([&] { return cardsInOrder(app) == finished; }))
        << cardsInOrder(app).join(u", "_s).toStdString();

    // A rename reaches its card, which moves up to the front: the rename is the latest change.
    auto& store = app.services().store();
    const auto job = store.job(u"j-launch-3"_s, u"s-launch"_s);
    ASSERT_TRUE(job);
    store.renameJob(*job, u"Write the changelog"_s);
    const QStringList renamed{u"j-launch-3"_s, u"j-launch-6"_s, u"j-launch-metrics"_s};
    EXPECT_TRUE(app.waitUntil([&] { return cardsInOrder(app) == renamed; }))
        << cardsInOrder(app).join(u", "_s).toStdString();
    QQuickItem* card = app.waitForShown(u"allJobsCard_j-launch-3"_s);
    ASSERT_TRUE(card);
    const auto shows = [card](const QString& text) {
        return AppWindowDriver::findUnder(card, [&text](QQuickItem* i) {
                   return AppWindowDriver::hasText(i, text) && i->isVisible();
               }) != nullptr;
    };
    EXPECT_TRUE(app.waitUntil([&] { return shows(u"Write the changelog"_s); }))
        << "the card does not show the new title";
    EXPECT_FALSE(shows(u"Update the changelog"_s));
}

// Each filter's segment counts the jobs the grid lists under it: the scene's counts are those of
// its jobs.
TEST(AppWindowAllJobs, EachSegmentCountsTheJobsItsFilterLists) {
    AppWindowDriver app(tarvik::testing::jobsStripsOn());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(tarvik::testing::openAllJobs(app)) << "the scene shows no jobs strip";
    const auto segment = [&app](const QString& filter) {
        return app.waitForItem([&filter](QQuickItem* i) {
            const QString text = i->property("text").toString();
            return i->inherits("QQuickAbstractButton") && i->property("current").isValid() &&
                   (text == filter || text.startsWith(filter + u' '));
        });
    };
    QQuickItem* grid = app.waitForItem([](QQuickItem* i) { return i->inherits("QQuickGridView"); });
    ASSERT_TRUE(grid) << "the sheet shows no grid";

    QStringList titles;
    for (const QString& filter : {u"Open"_s, u"Done"_s, u"Sessions"_s, u"Archived"_s}) {
        SCOPED_TRACE(filter.toStdString());
        QQuickItem* button = segment(filter);
        ASSERT_TRUE(button) << "no segment";
        app.click(button);
        ASSERT_TRUE(app.waitUntil([&] { return button->property("current").toBool(); }));
        const QString title = button->property("text").toString();
        const int counted = title == filter ? 0 : title.mid(filter.size() + 1).toInt();
        EXPECT_TRUE(app.waitUntil([&] { return grid->property("count").toInt() == counted; }))
            << "'" << title.toStdString() << "' over " << grid->property("count").toInt() << " listed jobs";
        titles << title;
    }
    EXPECT_EQ(titles, (QStringList{u"Open 6"_s, u"Done 3"_s, u"Sessions"_s, u"Archived 1"_s}));
}

// The scene's jobs strip sums up the jobs its all-jobs sheet lists: one of the six open jobs runs,
// the other five are to review, three are done.
TEST(AppWindowAllJobs, TheStripsSummaryCountsTheSheetsJobs) {
    AppWindowDriver app(tarvik::testing::jobsStripsOn());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    const QString summary = u"1 running \u00B7 5 to review \u00B7 3 done"_s;
    EXPECT_TRUE(app.waitForItem([&](QQuickItem* i) {
        return AppWindowDriver::isTextItem(i) && AppWindowDriver::hasText(i, summary) && app.isOnScreen(i);
    })) << "the strip does not read "
        << summary.toStdString();
    const QList<QQuickItem*> summaries = app.findItems([&](QQuickItem* i) {
        return AppWindowDriver::isTextItem(i) && i->property("text").toString().endsWith(u" done"_s) &&
               app.isOnScreen(i);
    });
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries.front()->property("text").toString().toStdString(), summary.toStdString());
}
