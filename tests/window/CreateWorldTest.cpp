// The New World sheet in the real window: the world switcher's "New World" opens it, a typed name
// brings an icon suggestion, Create makes the world on the server and the sidebar shows it.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

TEST(AppWindowCreateWorld, ANamedWorldIsMadeAndShown) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* switcher = app.waitForItem(u"worldSwitcherButton"_s);
    ASSERT_TRUE(switcher);
    app.click(switcher);
    ASSERT_TRUE(app.clickText(u"New World"_s)) << "no New World button";
    QQuickItem* field = app.waitForItem(u"worldNameField"_s);
    ASSERT_TRUE(field) << "the New World sheet did not open";
    app.click(field);
    app.type(u"  Garden club "_s);
    QQuickItem* create = app.waitForItem(u"createWorldButton"_s);
    ASSERT_TRUE(create);
    // The suggestion for "garden" arrives after the pause in typing.
    EXPECT_TRUE(app.waitUntil(
        [&] { return !app.server().server().requestsTo("POST", u"/api/suggest-icon"_s).isEmpty(); }));
    ASSERT_TRUE(app.waitUntil([create] { return create->isEnabled(); }));
    app.click(create);

    EXPECT_TRUE(app.waitUntil([field] { return !field->isVisible(); })) << "the sheet stayed open";
    const auto posts = app.server().server().requestsTo("POST", u"/api/orgs"_s);
    ASSERT_EQ(posts.size(), 1);
    const auto body = boost::json::parse(std::string_view(
        posts.front().body.constData(), static_cast<std::size_t>(posts.front().body.size())));
    EXPECT_EQ(body.at("name"), "Garden club");
    EXPECT_EQ(body.at("slug"), "garden-club");
    // The sidebar now shows the new world.
    EXPECT_TRUE(app.waitForItem(
        [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Garden club"_s) && i->isVisible(); }));
}

// A world named as the development server's seed refuses fails where a person sees it: the sheet
// stays open with the name and says the world could not be made, and no world is added.
TEST(AppWindowCreateWorld, ARefusedNameShowsTheFailure) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    app.click(app.waitForItem(u"worldSwitcherButton"_s));
    ASSERT_TRUE(app.clickText(u"New World"_s)) << "no New World button";
    QQuickItem* field = app.waitForItem(u"worldNameField"_s);
    ASSERT_TRUE(field) << "the New World sheet did not open";
    app.click(field);
    app.type(u"Fail"_s);
    QQuickItem* create = app.waitForItem(u"createWorldButton"_s);
    ASSERT_TRUE(create && app.waitUntil([create] { return create->isEnabled(); }));
    app.click(create);

    ASSERT_TRUE(app.server().server().waitForRequest("POST", u"/api/orgs"_s)) << "Create sent nothing";
    QQuickItem* error = app.waitForItem(u"createWorldError"_s);
    ASSERT_TRUE(error) << "the sheet shows no error";
    EXPECT_EQ(error->property("text").toString(),
              u"Couldn't create the world\nInvalid response from server"_s);
    EXPECT_TRUE(field->isVisible()) << "the sheet closed";
    EXPECT_EQ(field->property("text").toString(), u"Fail"_s);
    EXPECT_EQ(app.server().server().requestsTo("POST", u"/api/orgs"_s).size(), 1);
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Fail"_s) && i->isVisible() &&
               i->objectName() != u"worldNameField"_s;
    })) << "a refused world is shown";
}
