// The program's window: once someone is signed in and a scene is selected, the detail column holds
// the scene page of that scene, and one page follows the selection to the next scene; so it does
// with the root view the start made ahead of the window.
#include "../page/screens/SceneStage.h"

#include "scene/page/ScenePageModel.h"
#include "scene/page/ScenePages.h"
#include "shell/ShellFixture.h"
#include "shell/entry/ShellApplication.h"
#include "support/qml/QmlHarness.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <vector>

namespace tarvik::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The items under `item` (itself included) made from the QML type `type`.
void itemsOfTypeUnder(QQuickItem* item, const QString& type, std::vector<QQuickItem*>& found) {
    if (QString::fromUtf8(item->metaObject()->className()).startsWith(type + u'_'))
        found.push_back(item);
    for (QQuickItem* child : item->childItems())
        itemsOfTypeUnder(child, type, found);
}

// The scene page in the window's visual tree, if any.
QQuickItem* scenePageIn(QObject* window) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (!quick)
        return nullptr;
    std::vector<QQuickItem*> pages;
    itemsOfTypeUnder(quick->contentItem(), u"ScenePage"_s, pages);
    return pages.empty() ? nullptr : pages.front();
}

// The window either takes the root view the start made ahead of it or makes its own; either way it
// holds one, whose detail column follows the window's pages.
TEST(AppWindowQml, TheDetailColumnShowsTheSelectedScenesPage) {
    for (const bool madeAhead : {false, true}) {
        SCOPED_TRACE(madeAhead ? "root view made ahead of the window" : "root view made by the window");
        shell::testing::ShellFixture shell;
        SceneStage stage;
        for (const char* id : {"s1", "s2"}) {
            store::SceneState state;
            state.scene.id = QString::fromUtf8(id);
            state.scene.name = u"Scene "_s + state.scene.id;
            state.scene.parentId = u"w1"_s;
            stage.store.applySceneState(state.scene.id, state, u"test"_s);
        }
        scene::ScenePages::instance().install(stage.services());

        QmlHarness qml(QSize(1200, 800));
        QPointer<QQuickItem> ahead;
        if (madeAhead) {
            QQmlComponent rootView(&qml.engine(), shell::ShellApplication::rootViewQml);
            ahead = qobject_cast<QQuickItem*>(rootView.create());
            ASSERT_TRUE(ahead) << rootView.errorString().toStdString();
            shell.context.setRootViewAhead(ahead);
        }
        QQmlComponent component(&qml.engine(), QUrl(u"qrc:/qt/qml/Tarvik/App/AppWindow.qml"_s));
        std::unique_ptr<QObject> window(component.create());
        ASSERT_TRUE(window) << component.errorString().toStdString();
        auto* quick = qobject_cast<QQuickWindow*>(window.get());
        ASSERT_TRUE(quick);
        std::vector<QQuickItem*> views;
        itemsOfTypeUnder(quick->contentItem(), u"RootView"_s, views);
        ASSERT_EQ(views.size(), 1U);
        if (madeAhead) {
            EXPECT_EQ(views.front(), ahead.data());
        }
        QQuickItem elsewhere;
        EXPECT_FALSE(shell.context.placeRootView(&elsewhere)); // handed over once
        // The pages are made after the window's first frame.
        ASSERT_TRUE(waitUntil([&] { return window->property("pagesReady").toBool(); }, 60s));
        EXPECT_FALSE(scenePageIn(window.get())); // signed out: the sign-in screen

        shell.context.setSignedIn(true);
        shell.context.main()->setWorld(u"w1"_s, {u"s1"_s, u"s2"_s});
        shell.context.main()->selectScene(u"s1"_s);
        qml.settle();
        // It fills the window's content area, under the menu bar and the toolbar.
        ASSERT_TRUE(views.front()->parentItem());
        EXPECT_EQ(views.front()->size(), views.front()->parentItem()->size());
        EXPECT_EQ(views.front()->width(), quick->width());
        EXPECT_GT(views.front()->height(), quick->height() / 2);
        QQuickItem* page = scenePageIn(window.get());
        ASSERT_TRUE(page);
        auto* model = qvariant_cast<scene::ScenePageModel*>(page->property("page"));
        ASSERT_TRUE(model); // made from the installed services
        EXPECT_EQ(model->sceneId(), u"s1"_s);
        EXPECT_EQ(model->title(), u"Scene s1"_s);

        shell.context.main()->selectScene(u"s2"_s);
        qml.settle();
        EXPECT_EQ(scenePageIn(window.get()), page);
        EXPECT_EQ(model->sceneId(), u"s2"_s);
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();

        window.reset();
        EXPECT_FALSE(ahead); // it went with the window
        scene::ScenePages::instance().install(std::nullopt);
    }
}

} // namespace
} // namespace tarvik::testing
