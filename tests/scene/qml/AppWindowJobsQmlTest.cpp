// The program's window with the job pages: a docked job shows the job page in the dock, its close
// button undocks it, and the scene page's all-jobs sheet opens a job of the scene.
#include "../page/screens/SceneStage.h"

#include "jobs/browser/JobPageModel.h"
#include "jobs/browser/JobPages.h"
#include "scene/page/ScenePageModel.h"
#include "scene/page/ScenePages.h"
#include "shell/ShellFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvik::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

QQuickItem* findText(QQuickItem* root, const QString& text) {
    if (!root || !root->isVisible())
        return nullptr;
    if (root->property("text").toString() == text && root->width() > 0)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findText(child, text))
            return found;
    }
    return nullptr;
}

void click(QQuickWindow* window, QQuickItem* item) {
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

jobs::browser::JobPageServices jobServices(SceneStage& s) {
    return {s.store,
            s.api,
            s.jobs,
            s.auth,
            s.config,
            s.cache,
            s.drafts,
            s.saver,
            s.navigation,
            s.clock,
            s.app,
            [] { return true; },
            []() -> QCoro::Task<bool> { co_return true; },
            [](const QUrl&) {},
            [](const QString&) {}};
}

TEST(AppWindowJobsQml, ADockedJobShowsTheJobPageAndItsCloseUndocks) {
    shell::testing::ShellFixture shell;
    SceneStage stage;
    store::SceneState state;
    state.scene.id = u"s1"_s;
    state.scene.name = u"Scene s1"_s;
    state.scene.parentId = u"w1"_s;
    model::Job job;
    job.id = u"j1"_s;
    job.sceneId = u"s1"_s;
    job.title = u"Docked job"_s;
    state.jobs.insert(job.id, job);
    stage.store.applySceneState(state.scene.id, state, u"test"_s);
    scene::ScenePages::instance().install(stage.services());
    jobs::browser::JobPages::instance().install(jobServices(stage));

    QmlHarness qml(QSize(1400, 800));
    QQmlComponent component(&qml.engine(), QUrl(u"qrc:/qt/qml/Tarvik/App/AppWindow.qml"_s));
    std::unique_ptr<QObject> window(component.create());
    ASSERT_TRUE(window) << component.errorString().toStdString();
    auto* quick = qobject_cast<QQuickWindow*>(window.get());
    ASSERT_TRUE(quick);
    // The pages are made after the window's first frame.
    ASSERT_TRUE(waitUntil([&] { return quick->property("pagesReady").toBool(); }, 60s));
    shell.context.setSignedIn(true);
    shell.context.main()->setWorld(u"w1"_s, {u"s1"_s});
    shell.context.main()->selectScene(u"s1"_s);
    shell.navigation.setDockedJobId(u"j1"_s);
    ASSERT_TRUE(waitUntil([&] { return findText(quick->contentItem(), u"Docked job"_s) != nullptr; }));

    // The close control, once the dock has slid in from the trailing edge.
    QQuickItem* closeButton = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        closeButton = findText(quick->contentItem(), u"Close"_s);
        return closeButton != nullptr &&
               closeButton->mapToScene(QPointF(closeButton->width(), 0)).x() <= quick->width();
    }));
    click(quick, closeButton);
    // The card form of the dock closes after its exit effect.
    EXPECT_TRUE(waitUntil([&] {
        shell.clock.advance(std::chrono::milliseconds(100));
        return !shell.navigation.dockedJobId();
    }));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();

    window.reset();
    jobs::browser::JobPages::instance().install(std::nullopt);
    scene::ScenePages::instance().install(std::nullopt);
}

} // namespace
} // namespace tarvik::testing
