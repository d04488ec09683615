/*
 * Builds job cards in QML over a JobCardSource filled with fixture jobs and checks how they draw,
 * what their menu offers and when their status dot pulses. The smoke test shows all the looks of
 * the source at once in a light and a dark theme; the other tests build one card at a time through
 * a helper that keeps the kit, source and harness alive around it. They then drive the card from
 * outside, by its properties, its menu's signals or its window, and read back the state it
 * exposes.
 */
#include "kit/KitFixture.h"
#include "kit/theme/Theme.h"
#include "scene/grid/JobCardSource.h"
#include "scene/screens/GridFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace tarvik::scene::grid {
namespace {

using namespace Qt::Literals::StringLiterals;

// Every fixture job as a tile and as a medium card, in both appearances.
const QString kCards = uR"(import QtQuick
import Tarvik.Scene
Column {
    id: root
    required property JobCardSource source
    Repeater {
        model: root.source.looks
        delegate: Row {
            required property var modelData
            JobTile { width: 132; look: modelData; now: root.source.now; canSchedule: true }
            JobMediumCard { width: 200; look: modelData; now: root.source.now }
        }
    }
})"_s;

// The parameter is the appearance: true for dark, false for light.
class JobCardsSmoke : public ::testing::TestWithParam<bool> {};

TEST_P(JobCardsSmoke, EveryStateDrawsWithoutWarnings) {
    kit::testing::KitFixture kit;
    // Set before any card exists, so the cards are created under the appearance being tested.
    kit.services.theme().setAppearance(GetParam() ? kit::Theme::Appearance::Dark
                                                  : kit::Theme::Appearance::Light);
    // The QML holds only a pointer to this source, so it is declared before the harness and
    // outlives it.
    JobCardSource source(kit.clock);
    source.setJobs(testing::jobCardFixtureJobs(), testing::gridFixtureCells());
    tarvik::testing::QmlHarness qml(QSize(400, 2400));
    QQuickItem* item = qml.create(kCards, {{u"source"_s, QVariant::fromValue(&source)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    qml.render();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// The lambda turns the parameter into the last part of the test's name, so a failure reads as
// Light or Dark and not as an index.
INSTANTIATE_TEST_SUITE_P(Appearances, JobCardsSmoke, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

// One card over one job of the fixture, by id.
struct OneCard {
    // Pastes the arguments into QML source. With j-done and true, the card reads look:
    // source.look("j-done") and canSchedule: true. The id goes between quotes unescaped, so it
    // must hold no quote or backslash. Callers check card for null before using it.
    explicit OneCard(const QString& jobId, bool canSchedule, const QString& type = u"JobMediumCard"_s) {
        source.setJobs(testing::jobCardFixtureJobs(), testing::gridFixtureCells());
        card = qml.create(u"import QtQuick\nimport Tarvik.Scene\n"_s + type +
                              u" { width: 200; property JobCardSource source; look: source.look(\""_s +
                              jobId + u"\"); now: source.now; canSchedule: "_s +
                              (canSchedule ? u"true"_s : u"false"_s) + u" }"_s,
                          {{u"source"_s, QVariant::fromValue(&source)}});
    }
    // The order of these members matters: source is built from kit.clock, and the harness, whose
    // QML points at source, must be destroyed before both.
    kit::testing::KitFixture kit;
    JobCardSource source{kit.clock};
    tarvik::testing::QmlHarness qml{QSize(400, 300)};
    QQuickItem* card = nullptr;
};

// The menu offers "Schedule this" only for a done job of an owner that can schedule; both entries
// reach the card's signals.
TEST(JobCards, MenuFollowsTheScheduleRule) {
    // Each row gets a card of its own. The two j-done rows differ only in canSchedule, which alone
    // turns the offer on or off; j-failed and j-run show that canSchedule is not enough by itself.
    const struct {
        const char* job;
        bool canSchedule;
        bool offered;
    } cases[] = {
        {"j-done", true, true},    {"j-done", false, false}, {"j-private", true, true}, // waiting
        {"j-failed", true, false}, {"j-run", true, false},   {"j-shared", true, true},  // done, no run status
    };
    for (const auto& c : cases) {
        OneCard one(QString::fromLatin1(c.job), c.canSchedule);
        ASSERT_TRUE(one.card) << one.qml.errors().toStdString();
        // The card is held as a plain QQuickItem, which has no such signals, so they are looked up
        // by name at run time.
        QSignalSpy tapped(one.card, SIGNAL(tapped()));
        QSignalSpy scheduled(one.card, SIGNAL(scheduled()));
        // Untyped parameters of a QML function are QVariants, so the numbers have to be passed as
        // such for the call to match.
        QMetaObject::invokeMethod(one.card, "openMenu", Q_ARG(QVariant, 10.0), Q_ARG(QVariant, 10.0));
        // Read after openMenu, as the menu need not exist before it.
        QObject* menu = one.card->property("menu").value<QObject*>();
        ASSERT_TRUE(menu) << c.job;
        EXPECT_EQ(menu->property("offersSchedule").toBool(), c.offered) << c.job;
        // Raises the menu's signal directly, with no click on an entry.
        QMetaObject::invokeMethod(menu, "openRequested");
        EXPECT_EQ(tapped.count(), 1) << c.job;
        // Raised even in rows where the entry is not offered, so this checks the link from menu to
        // card and not the rule.
        QMetaObject::invokeMethod(menu, "scheduleRequested");
        EXPECT_EQ(scheduled.count(), 1) << c.job;
        EXPECT_TRUE(one.qml.warnings().isEmpty()) << one.qml.warnings().join(u'\n').toStdString();
    }
}

// The card's status dot.
QQuickItem* statusDot(QQuickItem* card) {
    // Gives null when the card has no such property or it holds no item, so callers assert on it
    // before they use the result.
    return card->property("statusDot").value<QQuickItem*>();
}

// The status dot breathes only for a job that runs when the card is first shown; the others keep a
// steady dot.
TEST(JobCards, OnlyARunningJobPulses) {
    for (const char* id : {"j-run", "j-failed", "j-done"}) {
        for (const QString& type : {u"JobMediumCard"_s, u"JobTile"_s}) {
            OneCard one(QString::fromLatin1(id), true, type);
            ASSERT_TRUE(one.card) << one.qml.errors().toStdString();
            // The string_view makes this compare the text; comparing the bare pointers would not.
            const bool running = std::string_view(id) == "j-run";
            EXPECT_EQ(one.card->property("isPulsing").toBool(), running) << id;
            // isPulsing is checked as soon as the card exists, pulseRunning only after the card
            // has had time to start its animation.
            one.qml.settle(std::chrono::milliseconds(300));
            EXPECT_EQ(one.card->property("pulseRunning").toBool(), running)
                << id << " " << type.toStdString();
            ASSERT_TRUE(statusDot(one.card)) << type.toStdString();
            // A running job's opacity is left out because it depends on the moment of the fade.
            if (!running) {
                EXPECT_EQ(statusDot(one.card)->opacity(), 1.0) << id;
            }
        }
    }
}

// Every frame of the pulse is drawn, so it stops wherever its dot cannot be seen and starts again
// when it can; stopped part way through a fade, the dot is back at full opacity.
TEST(JobCards, ThePulseRunsOnlyWhileItsDotCanBeSeen) {
    // Each row pairs a way to hide the dot with the step that undoes it. Hiding a parent item also
    // makes its children invisible, but hiding the window leaves the items' own visible property
    // alone, and a minimised window still counts as visible, so each needs its own row.
    const struct {
        const char* where;
        std::function<void(QQuickItem*, QQuickWindow&)> hide;
        std::function<void(QQuickItem*, QQuickWindow&)> show;
    } cases[] = {
        {"scrolled off the page", [](QQuickItem* c, QQuickWindow&) { c->setProperty("onScreen", false); },
         [](QQuickItem* c, QQuickWindow&) { c->setProperty("onScreen", true); }},
        {"hidden with its page", [](QQuickItem* c, QQuickWindow&) { c->parentItem()->setVisible(false); },
         [](QQuickItem* c, QQuickWindow&) { c->parentItem()->setVisible(true); }},
        {"in a hidden window", [](QQuickItem*, QQuickWindow& w) { w.hide(); },
         [](QQuickItem*, QQuickWindow& w) { w.show(); }},
        {"in a minimised window", [](QQuickItem*, QQuickWindow& w) { w.showMinimized(); },
         [](QQuickItem*, QQuickWindow& w) { w.showNormal(); }},
    };
    for (const auto& c : cases) {
        for (const QString& type : {u"JobMediumCard"_s, u"JobTile"_s}) {
            SCOPED_TRACE(std::string(c.where) + ", " + type.toStdString());
            // A new card for each pass, so nothing hidden in one row carries over to the next.
            OneCard one(u"j-run"_s, true, type);
            ASSERT_TRUE(one.card) << one.qml.errors().toStdString();
            QQuickWindow& window = one.qml.window();
            one.qml.settle(std::chrono::milliseconds(300));
            // The pulse must be running first, or the check that hiding stops it would pass
            // without proving anything.
            ASSERT_TRUE(one.card->property("pulseRunning").toBool());

            c.hide(one.card, window);
            one.qml.settle();
            EXPECT_FALSE(one.card->property("pulseRunning").toBool()) << "it pulses unseen";
            // Compared exactly: a dot stopped in mid-fade would show some value below 1.
            EXPECT_EQ(statusDot(one.card)->opacity(), 1.0) << "the dot is left part way through its fade";

            c.show(one.card, window);
            one.qml.settle();
            EXPECT_TRUE(one.card->property("pulseRunning").toBool()) << "it does not pulse once seen again";
        }
    }
}

} // namespace
} // namespace tarvik::scene::grid
