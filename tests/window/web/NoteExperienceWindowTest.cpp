// A note edited in the server's note page in the real window: "Edit Widget" shows the page (not the
// native editor), text typed in it is saved as a draft and committed when the sheet closes, and the
// page's photo button opens the picker whose chosen picture is uploaded into the note.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "support/SanitizerBuild.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;

namespace {

const QString kPatch = u"/api/scenes/:id/assets/:asset"_s;

// The note page's web view once its page reported ready (the editor then hides its native one).
QQuickItem* readyNotePage(AppWindowDriver& app) {
    QQuickItem* view = nullptr;
    const bool ready = app.waitUntil(
        [&] {
            QQuickItem* page = app.findItem(u"noteExperiencePage"_s);
            QQuickItem* sheet = app.findItem(u"noteEditorSheet"_s);
            if (!page || !sheet)
                return false;
            QObject* model = sheet->property("model").value<QObject*>();
            const auto children = page->findChildren<QQuickItem*>();
            const auto found = std::find_if(children.begin(), children.end(),
                                            [](QQuickItem* i) { return i->inherits("QQuickWebEngineView"); });
            view = found == children.end() ? nullptr : *found;
            return view && model && model->property("isExperienceReady").toBool() && view->opacity() > 0;
        },
        std::chrono::seconds(30));
    return ready ? view : nullptr;
}

QString bodyText(const tarvik::testing::Request& r) {
    return QString::fromUtf8(r.body);
}

} // namespace

TEST(AppWindowNotePage, EditWidgetShowsThePageWhoseTextIsSavedAndCommitted) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Edit Widget"_s));
    QQuickItem* view = readyNotePage(app);
    ASSERT_TRUE(view) << "the note page did not show";
    QObject* model = app.findItem(u"noteEditorSheet"_s)->property("model").value<QObject*>();
    EXPECT_FALSE(model->property("showsNativeEditor").toBool())
        << "the native editor stands over a ready page";

    // A click in the page's text, then keys.
    auto& server = app.server().server();
    server.clearRequests();
    app.click(view->mapToScene(QPointF(view->width() / 2, view->height() / 2)));
    app.key(Qt::Key_End, Qt::ControlModifier);
    app.type(u" Ship it."_s);
    auto draft = server.waitForRequest("PATCH", kPatch);
    ASSERT_TRUE(draft) << "typing in the page saved no draft";
    EXPECT_EQ(draft->path, u"/api/scenes/s-launch/assets/a-launch-notes"_s);
    EXPECT_NE(bodyText(*draft).indexOf(u"The new grid is here. Ship it."_s), -1) << draft->body.toStdString();
    EXPECT_NE(bodyText(*draft).indexOf(u"\"commit\":false"_s), -1);
    server.clearRequests();

    // A click beside the sheet closes it, and the text is committed.
    app.click(QPointF(6, app.window()->height() - 6));
    auto commit = server.waitForRequest("PATCH", kPatch);
    ASSERT_TRUE(commit) << "closing committed nothing";
    EXPECT_NE(bodyText(*commit).indexOf(u"\"commit\":true"_s), -1) << commit->body.toStdString();
    EXPECT_NE(bodyText(*commit).indexOf(u"Ship it."_s), -1);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"noteExperiencePage"_s); }));
}

TEST(AppWindowNotePage, ThePagesPhotoButtonOpensThePickerAndThePictureIsUploaded) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    QTemporaryDir folder;
    QFile picture(folder.path() + u"/site.png"_s);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("\x89PNG\r\n\x1a\n site");
    picture.close();

    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Edit Widget"_s));
    QQuickItem* view = readyNotePage(app);
    ASSERT_TRUE(view) << "the note page did not show";
    QQuickItem* sheet = app.findItem(u"noteEditorSheet"_s);
    ASSERT_TRUE(sheet);
    // The page's "Photo" button, first in its tool row under the top margin.
    QObject* dialog = nullptr;
    for (int attempt = 0; attempt < 5 && !dialog; ++attempt) {
        app.click(view->mapToScene(QPointF(34, 76)));
        app.waitUntil(
            [&] {
                const auto dialogs = sheet->findChildren<QObject*>();
                for (QObject* d : dialogs)
                    if (d->inherits("QQuickFileDialog") && d->property("title") == u"Choose a Photo"_s &&
                        d->property("visible").toBool())
                        dialog = d;
                return dialog != nullptr;
            },
            std::chrono::seconds(3));
    }
    ASSERT_TRUE(dialog) << "the photo button opened no picker";

    auto& server = app.server().server();
    server.clearRequests();
    // The picture is chosen in the dialog's own folder view, then opened.
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));
    QQuickItem* entry = app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickText") && i->isVisible() && i->property("text").toString() == u"site.png"_s;
    });
    ASSERT_TRUE(entry) << "the dialog does not list the picture";
    app.click(entry);
    // The dialog's own Open button (the scene page has one of its own).
    QQuickItem* open = app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickAbstractButton") && i->isVisible() && i->isEnabled() &&
               QString::fromUtf8(i->metaObject()->className()).startsWith(u"Button_"_s) &&
               i->property("text").toString() == u"Open"_s;
    });
    ASSERT_TRUE(open);
    app.click(open);
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/uploads/presign"_s)) << "nothing uploaded";
    const auto linked = [&] {
        for (const auto& r : server.requestsTo("PATCH", kPatch))
            if (bodyText(r).contains(u"![]("_s) && !bodyText(r).contains(u"Uploading"_s))
                return true;
        return false;
    };
    const bool saved = app.waitUntil(linked, std::chrono::seconds(20));
    EXPECT_TRUE(saved) << "the uploaded picture was not put in the note";
    // Closing the sheet commits the note with its picture.
    server.clearRequests();
    app.click(QPointF(6, app.window()->height() - 6));
    auto commit = server.waitForRequest("PATCH", kPatch);
    ASSERT_TRUE(commit) << "closing committed nothing";
    EXPECT_NE(bodyText(*commit).indexOf(u"\"commit\":true"_s), -1) << commit->body.toStdString();
    EXPECT_NE(bodyText(*commit).indexOf(u"![]("_s), -1);
    EXPECT_TRUE(app.waitUntil([&] { return !app.findItem(u"noteExperiencePage"_s); }));
}
