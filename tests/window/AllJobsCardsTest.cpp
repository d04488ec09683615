// The scene's all-jobs sheet in the real window: its cards are the scene's job cards (the cells a
// job touched, its people, its age) and a card's menu draws its symbols, Delete in the error tone.

#include "AppWindowDriver.h"

#include <QColor>
#include <QCursor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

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
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    options.jobsStrips = true;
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
    QQuickItem* header = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"JOBS"_s) && AppWindowDriver::isTextItem(i);
    });
    ASSERT_TRUE(header) << "the scene shows no jobs strip";
    app.settle(std::chrono::milliseconds(300));
    app.click(header);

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
