// A list item's Edit action opens the provider's item form, prefilled, in the program's real window;
// its Save sends the record's change and closes the form.

#include "AppWindowDriver.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// The release checklist becomes a widget of a GitHub repository whose issues carry an Edit action,
// and GitHub's issues take edits.
AppWindowDriver::Options repositoryIssues() {
    AppWindowDriver::Options o;
    o.size = QSize(1200, 1000);
    o.editSeed = [](boost::json::object& seed) {
        auto* cell = AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        (*cell)["type"] = "github/repository";
        (*cell)["externalId"] = "octo/app";
        (*cell)["viewConfig"] = boost::json::object{{"widget_size", 4}, {"widget_rows", 4}};
        boost::json::array items;
        items.push_back(boost::json::object{
            {"title", "#7: Crash on start"},
            {"externalId", "octo/app#7"},
            {"icon", "exclamationmark.circle"},
            {"actions",
             boost::json::array{boost::json::object{{"id", "edit"}, {"name", "Edit"}, {"icon", "pencil"}}}}});
        (*cell)["widgetData"].as_object()["items"] = std::move(items);
        for (auto& provider : seed["content"].as_object()["providers"].as_array()) {
            if (provider.as_object()["id"] != "github")
                continue;
            for (auto& type : provider.as_object()["assetTypes"].as_array())
                if (type.as_object()["id"] == "issue")
                    type.as_object()["crud"] = boost::json::parse(
                        R"({"edit": {"fields": [{"id": "title", "label": "Title", "type": {"kind": "text"}, "required": true},
                                                {"id": "body", "label": "Body", "type": {"kind": "code"}}]}})");
        }
    };
    return o;
}

} // namespace

TEST(AppWindowItemEdit, EditOnAListItemOpensItsFormAndSaveSendsTheChange) {
    AppWindowDriver app(repositoryIssues());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* entry = app.waitForItem(
        [](QQuickItem* i) { return i->objectName() == u"listEntry"_s && i->property("visible").toBool(); });
    ASSERT_TRUE(entry) << "the issue row is not drawn";
    app.settle(std::chrono::milliseconds(200));
    app.click(entry, Qt::RightButton);
    ASSERT_TRUE(app.clickText(u"Edit"_s)) << "no Edit in the row's menu";

    QQuickItem* title = app.waitForItem(u"input-title"_s);
    ASSERT_TRUE(title) << "the item form did not open";
    EXPECT_EQ(title->property("text").toString(), u"Crash on start"_s); // prefilled, label stripped
    EXPECT_TRUE(app.findItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Edit Issue"_s); }));

    app.click(title);
    app.key(Qt::Key_End);
    app.type(u" again"_s);
    QQuickItem* save = app.waitForItem(u"formConfirmButton"_s);
    ASSERT_TRUE(save);
    app.click(save);
    const auto sent = app.server().server().waitForRequest("POST", u"/api/providers/github/crud"_s);
    ASSERT_TRUE(sent) << "Save sent nothing";
    const auto body = sent->json().as_object();
    EXPECT_EQ(body.at("operation").as_string(), "edit");
    EXPECT_EQ(body.at("itemId").as_string(), "octo/app#7");
    EXPECT_EQ(body.at("fields").as_object().at("title").as_string(), "Crash on start again");
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"input-title"_s); })) << "the form stayed open";
}
