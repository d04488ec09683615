// The design page of the scene settings sheet in the program's real window: edited by typing and
// clicking cards, saved with its button, and a sheet closed with unsaved design changes asks first,
// as the world settings do.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;

namespace {

// Opens the settings of "Launch plan" on its Design section; the brand name field once loaded.
QQuickItem* openDesign(AppWindowDriver& app) {
    // A step that fails returns null instead of asserting, since gtest's ASSERT macros need a void
    // function. The caller's ASSERT_TRUE on the result is what stops the test.
    if (!app.openScene(u"Launch plan"_s))
        return nullptr;
    // The gear is matched by its symbol property, while the other controls here are looked up by
    // name.
    QQuickItem* gear =
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; });
    if (!gear)
        return nullptr;
    app.click(gear);
    QQuickItem* section = app.waitForItem(u"settingsSection-design"_s);
    if (!section)
        return nullptr;
    app.click(section);
    // The field's arrival is the sign that the page has loaded, and null means it did not appear
    // in time.
    return app.waitForItem(u"brandNameField"_s);
}

// A world's save goes to this same route with the world's id in place of a scene's, so this list
// holds both kinds. The id parameter tells them apart.
QList<tarvik::testing::Request> brandSaves(AppWindowDriver& app) {
    return app.server().server().requestsTo("PUT", u"/api/scenes/:id/brand"_s);
}

// Appends to what the field holds, because End puts the caret after the existing text: a field
// with "Studio" would become "StudioSpring". An exact match on the typed text therefore holds only
// where the name began empty.
void typeName(AppWindowDriver& app, QQuickItem* field, const QString& text) {
    app.scrollIntoView(field);
    app.click(field);
    app.key(Qt::Key_End);
    app.type(text);
}

} // namespace

TEST(AppWindowDesignSettings, TypingAndPickingACardThenSaveSendsTheWholeBrand) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* name = openDesign(app);
    ASSERT_TRUE(name) << "the design page did not load";
    app.settle(300ms);
    typeName(app, name, u"Launch"_s);
    QQuickItem* card = app.waitForItem(u"ground-ink"_s);
    ASSERT_TRUE(card);
    app.scrollIntoView(card);
    app.click(card);
    QQuickItem* notSaved = app.waitForItem(u"notSavedYet"_s);
    ASSERT_TRUE(notSaved);
    // The marker can be found while it is still hidden, so finding it is not enough and its
    // visibility is waited for separately.
    EXPECT_TRUE(app.waitUntil([&] { return notSaved->isVisible(); }));
    // The ground is a key colour: the server is asked to check the draft.
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.server().server().requestsTo("POST", u"/api/scenes/:id/brand/check"_s).isEmpty();
    }));

    QQuickItem* save = app.waitForItem(u"saveDesign"_s);
    ASSERT_TRUE(save);
    app.scrollIntoView(save);
    app.click(save);
    // The click returns before the server has the request, hence the wait. It has to be an ASSERT,
    // because front() below needs a list that is not empty.
    ASSERT_TRUE(app.waitUntil([&] { return brandSaves(app).size() == 1; }));
    const auto body = brandSaves(app).front().json().as_object().at("brand").as_object();
    EXPECT_EQ(body.at("name"), "Launch");
    // The card named ground-ink is sent as the base "ink".
    EXPECT_EQ(body.at("base"), "ink");
    EXPECT_EQ(body.at("accent"), "#E5484D"); // the fields not touched go too
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Saved. Views pick it up the next time they open."_s);
    }));
}

TEST(AppWindowDesignSettings, ClosingWithAnUnsavedDesignAsksAndCanSaveFirst) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* name = openDesign(app);
    ASSERT_TRUE(name);
    app.settle(300ms);
    typeName(app, name, u"Spring"_s);

    // Another section and back: the draft is still there.
    app.click(app.waitForItem(u"settingsSection-members"_s));
    // Waits until the design page is really gone, so that the lookup after the return cannot find
    // the old field.
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"brandNameField"_s); }));
    app.click(app.waitForItem(u"settingsSection-design"_s));
    // The earlier pointer belongs to the page that was left, so the field is looked up again.
    name = app.waitForItem(u"brandNameField"_s);
    ASSERT_TRUE(name);
    EXPECT_TRUE(app.waitForItem(u"notSavedYet"_s)->isVisible());

    app.click(app.waitForItem(u"closeSceneSettings"_s));
    QQuickItem* cancel = app.waitForItem(u"designQuestionCancel"_s);
    ASSERT_TRUE(cancel) << "closing did not ask";
    app.click(cancel);
    // findItem looks once without waiting. The pause gives a sheet that is wrongly closing time to
    // go before the check.
    app.settle(300ms);
    EXPECT_TRUE(app.findItem(u"brandNameField"_s)) << "Cancel closed the sheet";

    // Cancel kept the draft unsaved, so Escape has to raise the same question as the close button.
    app.key(Qt::Key_Escape);
    QQuickItem* saveFirst = app.waitForItem(u"designQuestionSave"_s);
    ASSERT_TRUE(saveFirst) << "Escape did not ask";
    app.click(saveFirst);
    ASSERT_TRUE(app.waitUntil([&] { return brandSaves(app).size() == 1; }));
    EXPECT_EQ(brandSaves(app).front().json().as_object().at("brand").as_object().at("name"), "Spring");
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"brandNameField"_s); })) << "the sheet stayed open";
}

TEST(AppWindowDesignSettings, DontSaveClosesWithoutARequest) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    QQuickItem* name = openDesign(app);
    ASSERT_TRUE(name);
    app.settle(300ms);
    typeName(app, name, u"Later"_s);
    app.click(app.waitForItem(u"closeSceneSettings"_s));
    QQuickItem* discard = app.waitForItem(u"designQuestionDiscard"_s);
    ASSERT_TRUE(discard);
    app.click(discard);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"brandNameField"_s); }));
    // A request that must not come cannot be waited for, so a late save gets 200 ms to show up
    // before the list is checked.
    app.settle(200ms);
    EXPECT_TRUE(brandSaves(app).isEmpty());
}

// The world's settings hold the same design page: closing them with an unsaved draft asks too,
// Don't Save sends nothing, and Save sends the world's brand before the sheet closes.
TEST(AppWindowDesignSettings, TheWorldSettingsAskBeforeDroppingADesignDraft) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // The return type is spelled out because nullptr and QQuickItem* would not deduce to one type.
    // The helper is called by its qualified name because the lambda hides it.
    const auto openWorldDesign = [&]() -> QQuickItem* {
        if (!tarvik::testing::openWorldDesign(app))
            return nullptr;
        QQuickItem* name = app.waitForItem(u"brandNameField"_s);
        app.settle(300ms);
        return name;
    };

    QQuickItem* name = openWorldDesign();
    ASSERT_TRUE(name) << "the world's design page did not load";
    typeName(app, name, u"Later"_s);
    app.click(app.waitForItem(u"closeWorldSettings"_s));
    QQuickItem* cancel = app.waitForItem(u"designQuestionCancel"_s);
    ASSERT_TRUE(cancel) << "closing did not ask";
    app.click(cancel);
    app.settle(300ms);
    EXPECT_TRUE(app.findItem(u"brandNameField"_s)) << "Cancel closed the sheet";
    app.key(Qt::Key_Escape);
    QQuickItem* discard = app.waitForItem(u"designQuestionDiscard"_s);
    ASSERT_TRUE(discard) << "Escape did not ask";
    app.click(discard);
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"brandNameField"_s); }))
        << "Don't Save kept it open";
    app.settle(200ms);
    // Besides proving that nothing was sent, an empty list here means that the single save counted
    // further down comes from the second draft.
    EXPECT_TRUE(brandSaves(app).isEmpty());

    name = openWorldDesign();
    ASSERT_TRUE(name);
    typeName(app, name, u"Spring"_s);
    app.key(Qt::Key_Escape);
    QQuickItem* save = app.waitForItem(u"designQuestionSave"_s);
    ASSERT_TRUE(save) << "Escape did not ask";
    app.click(save);
    ASSERT_TRUE(app.waitUntil([&] { return brandSaves(app).size() == 1; }));
    EXPECT_EQ(brandSaves(app).front().param(u"id"_s), u"w-studio"_s);
    // Only the ending is compared, since the typed text follows whatever name the world's brand
    // already had.
    EXPECT_TRUE(
        brandSaves(app).front().json().as_object().at("brand").as_object().at("name").as_string().ends_with(
            "Spring"));
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"brandNameField"_s); })) << "the sheet stayed open";
}
