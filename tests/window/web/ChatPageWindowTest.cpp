// A job's chat page docked in the real window: what the page asks for reaches the person — the
// credential sheet with every field named, the image viewer's copy and save of the picture itself,
// and the sheet of a cell the page shows.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/JobConversationModel.h"
#include "support/SanitizerBuild.h"
#include "widgets/web/bridge/QuickFilePanels.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::jobs::JobConversationModel;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;

namespace {

// Opens the release-notes job from the scene's jobs strip and waits for its chat page.
JobConversationModel* openJobPage(AppWindowDriver& app) {
    if (!app.openScene(u"Launch plan"_s))
        return nullptr;
    QQuickItem* card = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText");
    });
    if (!card)
        return nullptr;
    app.settle(std::chrono::milliseconds(300));
    app.click(card);
    JobConversationModel* chat = nullptr;
    app.waitUntil(
        [&] {
            QQuickItem* view = app.findItem([](QQuickItem* i) {
                return qobject_cast<JobConversationModel*>(i->property("conversation").value<QObject*>());
            });
            chat = view
                       ? qobject_cast<JobConversationModel*>(view->property("conversation").value<QObject*>())
                       : nullptr;
            return chat && chat->ready();
        },
        std::chrono::seconds(40));
    return chat && chat->ready() ? chat : nullptr;
}

// What a click on the page's own control does.
void pressInPage(const QPointer<JobConversationModel>& chat, const char* id) {
    ASSERT_TRUE(chat) << "the job's page went";
    Q_EMIT chat->bridge()->scriptRequested(-1, u"document.getElementById('"_s + QLatin1String(id) +
                                                   u"').click()"_s);
}

} // namespace

TEST(AppWindowChatPage, WhatThePageAsksForReachesThePerson) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver::Options withJobs;
    withJobs.jobsStrips = true;
    AppWindowDriver app(withJobs);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const QPointer<JobConversationModel> chat = openJobPage(app);
    ASSERT_TRUE(chat) << "the job's chat page did not get ready";

    // The credential sheet names every field, the one with a value and no placeholder too.
    pressInPage(chat, "credentials");
    QQuickItem* user = app.waitForShown(u"credential.user"_s, std::chrono::seconds(20));
    ASSERT_TRUE(user) << "the credential sheet did not open";
    EXPECT_EQ(user->property("text").toString(), u"ada"_s);
    for (const auto& [key, label] :
         {std::pair{u"user"_s, u"User name"_s}, std::pair{u"key"_s, u"API key"_s}}) {
        QQuickItem* caption = app.findItem(u"credentialLabel."_s + key);
        ASSERT_TRUE(caption) << key.toStdString() << " has no label";
        EXPECT_TRUE(app.isOnScreen(caption)) << key.toStdString();
        EXPECT_EQ(caption->property("text").toString(), label);
    }
    QQuickItem* cancel = app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Cancel"_s) && i->inherits("QQuickAbstractButton");
    });
    ASSERT_TRUE(cancel);
    app.click(cancel);
    ASSERT_TRUE(app.waitUntil([&] { return chat->credentialToken().isEmpty(); }));
    ASSERT_TRUE(app.waitUntil([&] { return !app.findItem(u"credential.user"_s); }));

    // The image viewer copies the picture as the server sent it, not a grab of the window.
    auto& server = app.server().server();
    pressInPage(chat, "image");
    QQuickItem* share = app.waitForShown(u"imageViewer.share"_s, std::chrono::seconds(20));
    ASSERT_TRUE(share) << "the image viewer did not open";
    QQuickItem* copy = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            if (!app.findItem(u"imageViewer.copy"_s)) {
                app.click(share);
                app.settle(std::chrono::milliseconds(100));
            }
            copy = app.findItem(u"imageViewer.copy"_s);
            return copy && copy->isEnabled();
        },
        std::chrono::seconds(20)))
        << "no enabled Copy Image";
    QGuiApplication::clipboard()->clear();
    app.click(copy);
    const QByteArray picture = [&] {
        QByteArray bytes;
        app.waitUntil([&] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            bytes = data ? data->data(u"image/svg+xml"_s) : QByteArray();
            return !bytes.isEmpty();
        });
        return bytes;
    }();
    ASSERT_FALSE(picture.isEmpty()) << "the clipboard holds no picture of the page's image";
    EXPECT_TRUE(picture.startsWith("<svg")) << picture.left(40).toStdString();
    EXPECT_TRUE(picture.contains("#30A46C")) << "not the first picture";
    EXPECT_FALSE(server.requestsTo("GET", u"/_dev/chat-image/:name"_s).isEmpty());

    // Save asks where, with the picture's own name, and writes the picture there.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QQuickItem* save = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        if (!app.findItem(u"imageViewer.save"_s)) {
            app.click(share);
            app.settle(std::chrono::milliseconds(100));
        }
        save = app.findItem(u"imageViewer.save"_s);
        return save && save->isEnabled();
    })) << "no enabled Save Image";
    // The panel opens in the Downloads folder (here one of the test's own).
    struct HomeFor {
        QByteArray before = qgetenv("HOME");
        explicit HomeFor(const QString& home) { qputenv("HOME", home.toUtf8()); }
        ~HomeFor() { qputenv("HOME", before); }
    } home(folder.path());
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"Downloads"_s));
    const QString path = folder.filePath(u"Downloads/1.svg"_s);
    app.click(save);
    QPointer<QObject> files;
    ASSERT_TRUE(app.waitUntil([&] {
        QObject* panel = tarvik::widgets::web::QuickFilePanels::lastPanel();
        files = panel ? panel->findChild<QObject*>(u"webFileDialog"_s) : nullptr;
        return files && files->property("visible").toBool();
    })) << "no save panel";
    QQuickItem* name = app.waitForItem(u"fileNameTextField"_s);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), u"1.svg"_s);
    // The person keeps the suggested name in the panel's folder and saves.
    EXPECT_EQ(files->property("selectedFile").toUrl(), QUrl::fromLocalFile(path));
    QMetaObject::invokeMethod(files, "accept");
    ASSERT_TRUE(app.waitUntil([&] { return !files; })) << "the panel stays";
    ASSERT_TRUE(app.waitUntil([&] { return QFile::exists(path); })) << "nothing was written where chosen";
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), picture);
    app.click(app.waitForShown(u"imageViewer.close"_s));
    ASSERT_TRUE(app.waitUntil([&] { return !chat->showingImages(); })) << "the viewer stays";

    // A cell the page shows opens its sheet.
    pressInPage(chat, "cell");
    QQuickItem* title = app.waitForItem(
        [](QQuickItem* i) { return i->objectName() == u"detailHeaderTitle"_s && i->isVisible(); },
        std::chrono::seconds(20));
    ASSERT_TRUE(title) << "the cell's sheet did not open";
    EXPECT_EQ(title->property("text").toString(), u"Staging"_s);
}

// A server installed under a path of its own: the job's page loads beneath that path, with the
// token, and the page is heard (it gets ready).
TEST(AppWindowChatPage, AServerUnderAPathShowsTheJobsPage) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver::Options o;
    o.jobsStrips = true;
    o.serverPath = u"/tarvik"_s;
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const QPointer<JobConversationModel> chat = openJobPage(app);
    ASSERT_TRUE(chat) << "the job's chat page did not get ready";
    const auto loads = app.server().server().requestsTo("GET", u"/v2-job/:job"_s);
    ASSERT_FALSE(loads.isEmpty());
    EXPECT_TRUE(loads.last().target.startsWith("/tarvik/v2-job/")) << loads.last().target.toStdString();
    EXPECT_TRUE(loads.last().rawQuery.startsWith("token=")) << loads.last().rawQuery.toStdString();
    const auto authorization = loads.last().header("Authorization");
    EXPECT_TRUE(authorization && authorization->startsWith("Bearer "))
        << "the page was loaded without the token";
}
