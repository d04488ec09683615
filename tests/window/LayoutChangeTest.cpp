// A change of layout in the real window loses nothing: with a sheet open and something typed in
// it, the window is narrowed to one column (the stack of pages) and widened to two again, and after
// each change the same sheet still shows what was typed. The sheet then does what it does anyway:
// sends, commits or saves what was typed once, and only when the person asks or closes it. One test
// per family of sheets: a cell's share sheet, a note's editor in the detail sheet, an item form in
// the add-to-scene sheet, the world settings, the scene settings' design, and the scene's composer.
// A docked job's composer keeps its text in the job's page of the stack. A scene page that really
// goes (a link replaces it) commits the note open on it as a close does.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include "jobs/browser/JobPageModel.h"
#include "program/AppProgram.h"
#include "shell/entry/LinkHandler.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/main/MainViewModel.h"
#include "support/FakeServer.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::openWorldSettings;

namespace {

AppWindowDriver::Options wide() {
    AppWindowDriver::Options options;
    options.size = QSize(1400, 900);
    return options;
}

// Narrows the window to 600 px and widens it to 1400 px again; after each change `kept` must hold.
::testing::AssertionResult keptThroughNarrowAndWide(AppWindowDriver& app, const std::function<bool()>& kept) {
    for (const int width : {600, 1400}) {
        if (!app.setWindowWidth(width))
            return ::testing::AssertionFailure()
                   << "the window never showed the layout of " << width << " px";
        if (!app.waitUntil(kept, 3s))
            return ::testing::AssertionFailure() << "lost when the window became " << width << " px wide";
    }
    return ::testing::AssertionSuccess();
}

QString textOf(AppWindowDriver& app, const QString& objectName) {
    QQuickItem* item = app.findItem(objectName);
    return item ? item->property("text").toString() : QString();
}

QString bodyText(const tarvik::testing::Request& r) {
    return QString::fromUtf8(r.body);
}

// Clicks into the field and puts `text` in place of what it holds.
void replaceText(AppWindowDriver& app, QQuickItem* field, const QString& text) {
    app.click(field);
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(text);
}

bool chooseFromCellMenu(AppWindowDriver& app, const QString& entry) {
    QQuickItem* menu = app.waitForShown(u"detailCellMenuButton"_s);
    if (!menu)
        return false;
    app.click(menu);
    return app.clickText(entry);
}

} // namespace

TEST(AppWindowLayoutChange, ACellsShareSheetKeepsItsRecipientAndNote) {
    AppWindowDriver app(wide());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-status"_s));
    ASSERT_TRUE(chooseFromCellMenu(app, u"Share…"_s));
    QQuickItem* entry = app.waitForShown(u"shareEntry"_s);
    ASSERT_TRUE(entry);
    app.click(entry);
    app.type(u"gra"_s);
    app.click(app.waitForShown(u"shareSuggestion-m:grace"_s));
    ASSERT_TRUE(app.waitForShown(u"shareRemove-m:grace"_s)) << "Grace did not become a recipient";
    QQuickItem* note = app.waitForShown(u"shareNote"_s);
    ASSERT_TRUE(note);
    app.click(note);
    app.type(u"The dates moved"_s);
    ASSERT_EQ(textOf(app, u"shareNote"_s), u"The dates moved"_s);

    ASSERT_TRUE(keptThroughNarrowAndWide(app, [&] {
        return app.findItem(u"cellSheet-share"_s) && app.findItem(u"shareRemove-m:grace"_s) &&
               textOf(app, u"shareNote"_s) == u"The dates moved"_s;
    }));
    EXPECT_TRUE(app.server().server().requestsTo("POST", u"/api/views/:id/send"_s).isEmpty());

    app.click(app.waitForShown(u"shareSend"_s));
    const auto sent = app.server().server().waitForRequest("POST", u"/api/views/:id/send"_s);
    ASSERT_TRUE(sent);
    EXPECT_EQ(boost::json::parse(sent->body.toStdString()).as_object().at("to"),
              (boost::json::array{"@grace"}));
    EXPECT_TRUE(bodyText(*sent).contains(u"The dates moved"_s)) << sent->body.toStdString();
}

TEST(AppWindowLayoutChange, ANotesEditorKeepsItsTextAndClosingCommitsItOnce) {
    AppWindowDriver app(wide());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-notes"_s));
    QQuickItem* text = app.waitForItem(u"noteEditorText"_s);
    ASSERT_TRUE(text) << "no note editor in the detail sheet";
    app.click(text);
    app.key(Qt::Key_End, Qt::ControlModifier);
    app.type(u" Docs too."_s);
    const QString typed = u"# Winter release\n\nThe new grid is here. Docs too."_s;
    ASSERT_EQ(textOf(app, u"noteEditorText"_s), typed);

    const auto commits = [&] {
        int count = 0;
        for (const auto& r : app.server().server().requestsTo("PATCH", u"/api/scenes/:id/assets/:asset"_s))
            if (bodyText(r).contains(u"\"commit\":true"_s))
                ++count;
        return count;
    };
    ASSERT_TRUE(keptThroughNarrowAndWide(app, [&] {
        QQuickItem* sheet = app.findItem(u"widgetDetailSheet"_s);
        return sheet && sheet->width() > 0 && textOf(app, u"noteEditorText"_s) == typed;
    }));
    EXPECT_EQ(commits(), 0) << "the editor was closed by the change of layout";

    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return commits() > 0; })) << "closing committed nothing";
    EXPECT_TRUE(app.waitUntilGone(u"noteEditorText"_s));
    app.settle(300ms);
    EXPECT_EQ(commits(), 1);
    for (const auto& r : app.server().server().requestsTo("PATCH", u"/api/scenes/:id/assets/:asset"_s))
        if (bodyText(r).contains(u"\"commit\":true"_s)) {
            EXPECT_EQ(r.path, u"/api/scenes/s-launch/assets/a-launch-notes"_s);
            EXPECT_TRUE(bodyText(r).contains(u"Docs too."_s)) << r.body.toStdString();
        }
}

// A page that really goes closes its sheets as a close does: in the stack of pages a link to another
// scene replaces the scene's page, and the note's editor open on it commits what was typed.
TEST(AppWindowLayoutChange, AScenePageThatGoesCommitsTheNoteOpenOnIt) {
    AppWindowDriver::Options narrow;
    narrow.size = QSize(600, 900);
    AppWindowDriver app(narrow);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::shell::MainViewModel& main = *app.services().context().main();
    ASSERT_TRUE(app.waitUntil([&] { return main.compact(); }));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s) || app.waitUntil([&] { return main.compactDepth() == 1; }));
    app.settle(800ms); // the stack's push transition
    ASSERT_TRUE(app.openCell(u"a-launch-notes"_s));
    QQuickItem* text = app.waitForItem(u"noteEditorText"_s);
    ASSERT_TRUE(text) << "no note editor in the detail sheet";
    app.click(text);
    app.key(Qt::Key_End, Qt::ControlModifier);
    app.type(u" Docs too."_s);

    app.program().shell().links()->handleIncomingURL(u"tarvik://scene/s-research?org_id=w-studio"_s);
    ASSERT_TRUE(app.waitUntil([&] { return main.compactPage(0).value(u"sceneId"_s) == u"s-research"_s; }));
    const auto committed = [&] {
        for (const auto& r : app.server().server().requestsTo("PATCH", u"/api/scenes/:id/assets/:asset"_s))
            if (bodyText(r).contains(u"\"commit\":true"_s) && bodyText(r).contains(u"Docs too."_s) &&
                r.path == u"/api/scenes/s-launch/assets/a-launch-notes"_s)
                return true;
        return false;
    };
    EXPECT_TRUE(app.waitUntil(committed)) << "the editor went without committing";
    EXPECT_TRUE(app.waitUntilGone(u"noteEditorText"_s));
}

// The Markets provider's create entry opens its item form (the seed's create is instant: made a
// form here).
TEST(AppWindowLayoutChange, TheAddToSceneSheetKeepsAnItemFormBeingFilledIn) {
    AppWindowDriver::Options options = wide();
    options.editSeed = [](boost::json::object& seed) {
        for (auto& entry : seed.at("content").as_object().at("providers").as_array()) {
            auto& provider = entry.as_object();
            if (provider.at("id") != "markets")
                continue;
            provider.at("assetTypes")
                .as_array()
                .at(0)
                .as_object()
                .at("crud")
                .as_object()
                .at("create")
                .as_object()["instant"] = false;
        }
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    app.click(app.waitForItem(u"addToSceneButton"_s));
    app.click(app.waitForItem(u"tile_markets"_s));
    QQuickItem* create = app.waitForShown(u"createEntry"_s);
    ASSERT_TRUE(create) << "the provider page has no create entry";
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    ASSERT_TRUE(stack && app.waitUntil([stack] { return !stack->property("busy").toBool(); }));
    app.click(create);
    QQuickItem* name = app.waitForShown(u"input-name"_s);
    ASSERT_TRUE(name) << "the item form did not open";
    app.settle(300ms);
    replaceText(app, name, u"Harvest odds"_s);
    ASSERT_EQ(textOf(app, u"input-name"_s), u"Harvest odds"_s);

    ASSERT_TRUE(keptThroughNarrowAndWide(app, [&] {
        return app.findItem(u"browserStack"_s) && textOf(app, u"input-name"_s) == u"Harvest odds"_s;
    }));
    EXPECT_TRUE(app.server().server().requestsTo("POST", u"/api/providers/:id/crud"_s).isEmpty());

    app.click(app.waitForShown(u"formConfirmButton"_s));
    const auto sent = app.server().server().waitForRequest("POST", u"/api/providers/:id/crud"_s);
    ASSERT_TRUE(sent) << "the form sent nothing";
    EXPECT_EQ(sent->json().as_object().at("fields").as_object().at("name").as_string(), "Harvest odds");
}

// A name typed without Return stays in the field through the changes and is saved when the sheet
// closes.
TEST(AppWindowLayoutChange, WorldSettingsKeepAnUncommittedNameAndSaveItOnClose) {
    AppWindowDriver app(wide());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openWorldSettings(app)) << "the world settings did not open";
    QQuickItem* name = app.waitForItem(u"worldNameSetting"_s);
    ASSERT_TRUE(name);
    app.settle(300ms);
    app.click(name);
    app.key(Qt::Key_End);
    app.type(u" Lab"_s);
    ASSERT_EQ(textOf(app, u"worldNameSetting"_s), u"Studio Lab"_s);

    const auto puts = [&] { return app.server().server().requestsTo("PUT", u"/api/orgs/:id"_s); };
    EXPECT_TRUE(
        keptThroughNarrowAndWide(app, [&] { return textOf(app, u"worldNameSetting"_s) == u"Studio Lab"_s; }));
    EXPECT_TRUE(puts().isEmpty()) << "the settings were closed by the change of layout";

    app.click(app.waitForItem(u"closeWorldSettings"_s));
    ASSERT_TRUE(app.waitUntil([&] { return !puts().isEmpty(); })) << "closing saved nothing";
    EXPECT_TRUE(app.waitUntilGone(u"worldNameSetting"_s));
    // The field's loss of focus and the page's going each commit the name.
    for (const auto& put : puts())
        EXPECT_EQ(put.json().as_object().at("name"), "Studio Lab");
}

// The scene's own design, edited and not saved, stays a draft through the changes; closing still
// asks "Save the design?", and Save sends it.
TEST(AppWindowLayoutChange, TheScenesDesignDraftStaysAndClosingStillAsks) {
    AppWindowDriver app(wide());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    app.click(
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; }));
    app.click(app.waitForItem(u"settingsSection-design"_s));
    QQuickItem* name = app.waitForItem(u"brandNameField"_s);
    ASSERT_TRUE(name) << "the design page did not load";
    app.settle(300ms);
    app.scrollIntoView(name);
    app.click(name);
    app.key(Qt::Key_End);
    app.type(u"Spring"_s);
    ASSERT_EQ(textOf(app, u"brandNameField"_s), u"Spring"_s);

    const auto saves = [&] { return app.server().server().requestsTo("PUT", u"/api/scenes/:id/brand"_s); };
    ASSERT_TRUE(keptThroughNarrowAndWide(app, [&] {
        QQuickItem* notSaved = app.findItem(u"notSavedYet"_s);
        return textOf(app, u"brandNameField"_s) == u"Spring"_s && notSaved && notSaved->isVisible();
    }));
    EXPECT_TRUE(saves().isEmpty());

    app.key(Qt::Key_Escape);
    QQuickItem* save = app.waitForItem(u"designQuestionSave"_s);
    ASSERT_TRUE(save) << "closing did not ask";
    app.settle(200ms);
    app.click(save);
    ASSERT_TRUE(app.waitUntil([&] { return saves().size() == 1; }));
    EXPECT_EQ(saves().front().json().as_object().at("brand").as_object().at("name"), "Spring");
    EXPECT_TRUE(app.waitUntilGone(u"brandNameField"_s)) << "the sheet stayed open";
}

TEST(AppWindowLayoutChange, TheScenesComposerKeepsItsTypedText) {
    AppWindowDriver app(wide());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const QString ask = u"Summarize the release checklist"_s;
    QQuickItem* input = app.waitForItem(u"composer.input.textView"_s);
    ASSERT_TRUE(input);
    // Typing that came before the composer took the focus is typed again.
    for (int attempt = 0; attempt < 3 && input->property("text").toString() != ask; ++attempt) {
        app.settle(200ms);
        replaceText(app, input, ask);
    }
    ASSERT_EQ(input->property("text").toString(), ask);

    ASSERT_TRUE(keptThroughNarrowAndWide(app, [&] {
        QQuickItem* shown = app.findItem(u"composer.input.textView"_s);
        return shown && shown->property("text").toString() == ask;
    }));
}

namespace {

// The input of the docked or stacked job page's composer (not the scene's).
QQuickItem* followUpInput(AppWindowDriver& app) {
    return app.findItem([](QQuickItem* i) {
        if (i->objectName() != u"composer.input.textView"_s)
            return false;
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (qobject_cast<tarvik::jobs::browser::JobPageModel*>(p->property("model").value<QObject*>()))
                return true;
        return false;
    });
}

// Puts `text` in place of what the input of a page still being made holds, again (three times at
// most) while the page takes the keys away; what the input holds in the end.
QString typeIntoNewPage(AppWindowDriver& app, QQuickItem* input, const QString& text) {
    for (int attempt = 0; attempt < 3 && input->property("text").toString() != text; ++attempt) {
        app.settle(200ms);
        replaceText(app, input, text);
    }
    return input->property("text").toString();
}

} // namespace

// A job's page goes from the dock to the stack of pages and back (a page of each layout); what was
// typed in its composer just before comes along.
TEST(AppWindowLayoutChange, ADockedJobsComposerKeepsItsTypedText) {
    AppWindowDriver::Options options = wide();
    options.jobsStrips = true;
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* title = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText");
    });
    ASSERT_TRUE(title) << "the jobs strip shows no card";
    app.settle(300ms);
    app.click(title);
    QQuickItem* input = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (input = followUpInput(app)) != nullptr; }))
        << "no job page docked";
    app.settle(500ms);
    const QString reply = u"Add the dates too"_s;
    ASSERT_EQ(typeIntoNewPage(app, input, reply), reply);

    ASSERT_TRUE(keptThroughNarrowAndWide(app, [&] {
        QQuickItem* shown = followUpInput(app);
        return shown && shown->property("text").toString() == reply;
    }));
}

// The scene page moved into the stack of pages is the stack's page now: New Job opens the job's page
// on the stack, not in the dock; moved back to the columns, it docks the job beside it again.
TEST(AppWindowLayoutChange, AMovedScenePageOpensItsJobsWhereItsLayoutDoes) {
    AppWindowDriver app(wide());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::shell::MainViewModel& main = *app.services().context().main();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    const auto newJobButton = [&] {
        return app.waitForItem([&](QQuickItem* i) {
            return i->property("symbol").toString() == u"square.and.pencil"_s && app.isOnScreen(i);
        });
    };
    ASSERT_TRUE(app.setWindowWidth(600));
    ASSERT_EQ(main.compactDepth(), 1);
    QQuickItem* newJob = newJobButton();
    ASSERT_TRUE(newJob);
    app.click(newJob);
    ASSERT_TRUE(app.waitUntil([&] { return main.compactDepth() == 2; })) << "New Job opened nothing";
    EXPECT_EQ(main.compactPage(1).value(u"kind"_s).toString(), u"job"_s);
    EXPECT_FALSE(app.services().context().navigation()->dockedJobId());

    ASSERT_TRUE(app.setWindowWidth(1400));
    EXPECT_EQ(main.compactDepth(), 0);
    EXPECT_TRUE(app.services().context().navigation()->dockedJobId()) << "the job's page was not docked";
}

// A new job's page, before the chat page has made the job, goes from the dock to the stack of pages
// and back: what was typed in its composer comes along. It stays with its scene: another scene's new
// job starts empty, and the scene's own shows it again.
TEST(AppWindowLayoutChange, ANewJobsComposerKeepsItsTypedText) {
    AppWindowDriver app(wide());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.dockNewJob()) << "no job docked";
    QQuickItem* input = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (input = followUpInput(app)) != nullptr; }))
        << "the new job's page has no composer";
    const QString ask = u"Plan the launch party"_s;
    ASSERT_EQ(typeIntoNewPage(app, input, ask), ask);
    const auto shows = [&](const QString& text) {
        return [&app, text] {
            QQuickItem* shown = followUpInput(app);
            return shown && app.isOnScreen(shown) && shown->property("text").toString() == text;
        };
    };

    ASSERT_TRUE(keptThroughNarrowAndWide(app, shows(ask)));
    auto& navigation = app.services().navigation();
    EXPECT_EQ(navigation.dockedJobId(), u"new"_s) << "the change of layout made or closed the job";

    app.key(Qt::Key_W, Qt::ControlModifier); // File > Close Job
    ASSERT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId(); })) << "the dock stayed";
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.dockNewJob()) << "no job docked in Research";
    EXPECT_TRUE(app.waitUntil(shows(QString()))) << "Launch plan's text came into Research's new job";
    app.key(Qt::Key_W, Qt::ControlModifier); // File > Close Job
    ASSERT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId(); }));
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.dockNewJob()) << "no job docked in Launch plan again";
    EXPECT_TRUE(app.waitUntil(shows(ask))) << "the new job's text is gone";
}
