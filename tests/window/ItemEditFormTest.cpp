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

namespace {

// GitHub's issues take edits of many fields: more than the form's height holds in a short window.
AppWindowDriver::Options longIssueForm() {
    AppWindowDriver::Options o = repositoryIssues();
    o.size = QSize(1100, 620);
    const auto base = o.editSeed;
    o.editSeed = [base](boost::json::object& seed) {
        base(seed);
        for (auto& provider : seed["content"].as_object()["providers"].as_array()) {
            if (provider.as_object()["id"] != "github")
                continue;
            for (auto& type : provider.as_object()["assetTypes"].as_array())
                if (type.as_object()["id"] == "issue")
                    type.as_object()["crud"] = boost::json::parse(R"({"edit": {"fields": [
                        {"id": "title", "label": "Title", "type": {"kind": "text"}, "required": true},
                        {"id": "milestone", "label": "Milestone", "type": {"kind": "text", "placeholder": "v1.2"}},
                        {"id": "token", "label": "Team key", "type": {"kind": "secret"}},
                        {"id": "link", "label": "Link", "type": {"kind": "url"}},
                        {"id": "points", "label": "Points", "type": {"kind": "number"}},
                        {"id": "body", "label": "Body", "type": {"kind": "code"}},
                        {"id": "notes", "label": "Notes", "type": {"kind": "code"}},
                        {"id": "triage", "label": "Triage", "type": {"kind": "boolean"}}]}})");
        }
    };
    return o;
}

QQuickItem* openIssueForm(AppWindowDriver& app) {
    if (!app.openScene(u"Launch plan"_s))
        return nullptr;
    QQuickItem* entry = app.waitForItem(
        [](QQuickItem* i) { return i->objectName() == u"listEntry"_s && i->property("visible").toBool(); });
    if (!entry || !app.waitUntilStill(entry))
        return nullptr;
    app.click(entry, Qt::RightButton);
    if (!app.clickText(u"Edit"_s))
        return nullptr;
    QQuickItem* title = app.waitForItem(u"input-title"_s);
    return title && app.waitUntilStill(title) ? title : nullptr;
}

} // namespace

// Each typed field shows its title above it whether it is filled or not; the secret field in edit
// mode shows "Team key" with its prompt inside; the prompt is never the title itself.
TEST(AppWindowItemEdit, EveryTypedFieldShowsItsTitleFilledOrNot) {
    AppWindowDriver app(longIssueForm());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openIssueForm(app)) << "the item form did not open";
    struct Case {
        QString id;
        QString title;
        QString prompt;
    };
    for (const Case& c :
         {Case{u"title"_s, u"Title"_s, QString()}, Case{u"milestone"_s, u"Milestone"_s, u"v1.2"_s},
          Case{u"token"_s, u"Team key"_s, u"Leave blank to keep current"_s},
          Case{u"link"_s, u"Link"_s, QString()}, Case{u"points"_s, u"Points"_s, QString()},
          Case{u"body"_s, u"Body"_s, QString()}}) {
        SCOPED_TRACE(c.id.toStdString());
        QQuickItem* title = app.findItem(u"fieldTitle-"_s + c.id);
        ASSERT_TRUE(title) << "no title";
        EXPECT_TRUE(title->isVisible());
        EXPECT_EQ(title->property("text").toString(), c.title);
        QQuickItem* input = app.findItem(u"input-"_s + c.id);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->property("placeholderText").toString(), c.prompt);
    }
    // Filled (the title field is prefilled), its title still shows.
    EXPECT_FALSE(app.findItem(u"input-title"_s)->property("text").toString().isEmpty());
    // A switch carries its title on its row: no line above it.
    EXPECT_FALSE(app.findItem(
        [](QQuickItem* i) { return i->objectName() == u"fieldTitle-triage"_s && i->isVisible(); }));
}

// The form scrolls with the mouse wheel wherever the pointer rests on it, over a field's text
// too, down to its last field and back.
TEST(AppWindowItemEdit, TheItemFormScrollsWithTheWheel) {
    AppWindowDriver app(longIssueForm());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* title = openIssueForm(app);
    ASSERT_TRUE(title) << "the item form did not open";
    QQuickItem* scroller = app.waitForItem(u"formScroller"_s);
    ASSERT_TRUE(scroller);
    ASSERT_GT(scroller->property("contentHeight").toDouble(), scroller->height())
        << "the form fits: nothing to scroll";
    const QPointF overField = app.centerOf(title);
    for (int turn = 0; turn < 30 && scroller->property("contentY").toDouble() < 1; ++turn)
        app.wheel(overField, -1);
    EXPECT_TRUE(app.waitUntil([&] { return scroller->property("contentY").toDouble() > 0; }))
        << "the wheel over a field did not scroll the form";

    // Over a code field (its own text area, which has nothing to scroll of its own) both ways.
    QQuickItem* body = app.findItem(u"input-body"_s);
    ASSERT_TRUE(body);
    app.scrollIntoView(body);
    ASSERT_TRUE(app.waitUntilStill(body));
    const QPointF overCode = app.centerOf(body);
    for (const double notches : {-1.0, 1.0}) {
        SCOPED_TRACE(notches);
        const double before = scroller->property("contentY").toDouble();
        for (int turn = 0; turn < 3; ++turn)
            app.wheel(overCode, notches);
        EXPECT_TRUE(app.waitUntil([&] {
            const double now = scroller->property("contentY").toDouble();
            return notches < 0 ? now > before + 1 : now < before - 1;
        })) << "the wheel over a code field did not scroll the form (at "
            << before << ")";
    }
}
