// The sidebar's New Scene sheet in the real window: the plus opens it, a typed name brings an icon
// suggestion, Create makes the scene on the server, and the new scene is listed and selected.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowCreateScene, ANamedSceneIsMadeListedAndSelected) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // The sidebar lists the world's scenes first.
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->property("name").toString() == u"Launch plan"_s && i->property("sceneId").isValid();
    }));
    QQuickItem* plus = app.waitForItem(u"newSceneButton"_s);
    ASSERT_TRUE(plus);
    app.click(plus);
    QQuickItem* field = app.waitForItem(u"sceneNameField"_s);
    ASSERT_TRUE(field) << "the New Scene sheet did not open";
    app.click(field);
    app.type(u"Garden notes"_s);
    QQuickItem* create = app.waitForItem(u"createSceneButton"_s);
    ASSERT_TRUE(create);
    ASSERT_TRUE(app.waitUntil([create] { return create->isEnabled(); }));
    app.click(create);

    QQuickItem* row = app.waitForItem([](QQuickItem* i) {
        return i->property("name").toString() == u"Garden notes"_s && i->property("sceneId").isValid();
    });
    ASSERT_TRUE(row) << "the new scene is not in the sidebar";
    EXPECT_TRUE(app.waitUntil([row] { return row->property("isSelected").toBool(); }));
    EXPECT_TRUE(app.waitUntil([field] { return !field->isVisible(); })) << "the sheet stayed open";

    const auto posts = app.server().server().requestsTo("POST", u"/api/scenes"_s);
    ASSERT_EQ(posts.size(), 1);
    const auto body = boost::json::parse(std::string_view(
        posts.front().body.constData(), static_cast<std::size_t>(posts.front().body.size())));
    EXPECT_EQ(body.at("name"), "Garden notes");
    EXPECT_EQ(body.at("parentId"), "w-studio");
    EXPECT_EQ(body.at("isVisibleToOrg"), true);
}

// A scene named as the development server's seed refuses fails where a person sees it: the sheet
// says so, and the sidebar lists no such scene.
TEST(AppWindowCreateScene, ARefusedNameShowsTheFailure) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* plus = app.waitForItem(u"newSceneButton"_s);
    ASSERT_TRUE(plus);
    app.click(plus);
    QQuickItem* field = app.waitForItem(u"sceneNameField"_s);
    ASSERT_TRUE(field) << "the New Scene sheet did not open";
    app.click(field);
    app.type(u"Fail"_s);
    QQuickItem* create = app.waitForItem(u"createSceneButton"_s);
    ASSERT_TRUE(create && app.waitUntil([create] { return create->isEnabled(); }));
    app.click(create);

    ASSERT_TRUE(app.server().server().waitForRequest("POST", u"/api/scenes"_s)) << "Create sent nothing";
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return i->isVisible() && i->property("text").toString() ==
                                     u"Failed to create scene. Check your connection and try again."_s;
    })) << "the failure is not shown";
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->property("name").toString() == u"Fail"_s && i->property("sceneId").isValid();
    })) << "a refused scene is listed";
    EXPECT_EQ(app.server().server().requestsTo("POST", u"/api/scenes"_s).size(), 1);
}
