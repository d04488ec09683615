// The program's window: a scheduled job's route in the compact stack shows its page, and deleting
// the trigger from the page's menu goes back.
#include "ScheduleFixtures.h"

#include "jobs/schedules/SchedulePages.h"
#include "shell/ShellFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlClicks.h"
#include "support/qml/QmlHarness.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvik::testing {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// Clicks in the program's own window, which is not the harness's.
void click(QmlHarness& qml, QQuickWindow& window, QQuickItem* item) {
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    qml.settle(100ms);
}

TEST(ScheduleWindow, TheScheduledRouteShowsThePageAndADeletedTriggerGoesBack) {
    shell::testing::ShellFixture shell;
    ScheduleFixture fixture;
    fixture.jobs[u"s1"_s] = {timerJob()};
    fixture.runs = everyRunStatus(fixture.clock->now());
    jobs::schedules::SchedulePages::instance().install(fixture.services());

    QmlHarness qml(QSize(600, 900));
    QQmlComponent component(&qml.engine(), QUrl(u"qrc:/qt/qml/Tarvik/App/AppWindow.qml"_s));
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window);
    window->resize(600, 900);
    window->show();
    // The pages are made after the window's first frame.
    ASSERT_TRUE(waitUntil([&] { return window->property("pagesReady").toBool(); }, 60s));

    shell.context.setSignedIn(true);
    shell.context.main()->setWorld(u"w1"_s, {u"s1"_s});
    shell.context.main()->setCompact(true);
    shell.context.main()->setCompactPath(
        {model::AppRoute::sceneDetail(u"s1"_s), model::AppRoute::scheduledJobDetail(u"s1"_s, u"sub_1"_s)});
    ASSERT_TRUE(
        waitUntil([&] { return findText(window->contentItem(), u"Briefing for Monday"_s) != nullptr; }));
    EXPECT_TRUE(findText(window->contentItem(), u"Daily at 9:00 AM"_s));
    EXPECT_EQ(shell.context.main()->compactDepth(), 2);

    // The delete confirmation (the menu's "Delete Trigger" opens it) and its "Delete".
    QObject* dialog = made->findChild<QObject*>(u"deleteDialog"_s);
    if (!dialog) {
        // Popups are not children of the window object; look under the page's items.
        std::function<QObject*(QObject*)> find = [&](QObject* o) -> QObject* {
            if (o->objectName() == u"deleteDialog"_s)
                return o;
            for (QObject* c : o->children())
                if (QObject* f = find(c))
                    return f;
            return nullptr;
        };
        dialog = find(window->contentItem());
    }
    ASSERT_TRUE(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    qml.settle(300ms);
    EXPECT_TRUE(dialog->property("visible").toBool());
    QQuickItem* remove = findText(dialog->property("footer").value<QQuickItem*>(), u"Delete"_s);
    ASSERT_TRUE(remove);
    click(qml, *window, remove);
    ASSERT_TRUE(waitUntil([&] { return shell.context.main()->compactDepth() == 1; }));

    made.reset();
    jobs::schedules::SchedulePages::instance().install(std::nullopt);
}

} // namespace
} // namespace tarvik::testing
