// What the scene composer holds as the person moves between scenes, in the program's real window:
// each scene keeps its own text and attachments, a job that was never made gives its text back, the
// welcome suggestions fill the composer, every dropped file becomes an attachment, a place alone
// starts no job, and the job page's anchor chips name their cells and its draft comes back.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include "navigation/NavigationCoordinator.h"
#include "shell/entry/ShellServices.h"

#include <QAbstractItemModel>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::composerOf;
using tarvik::testing::locationsOn;
using tarvik::testing::sceneBar;
using tarvik::testing::textViewOf;

namespace {

// Whether the field draws its placeholder.
bool placeholderShows(QQuickItem* bar) {
    QQuickItem* input =
        AppWindowDriver::findUnder(bar, [](QQuickItem* i) { return i->objectName() == u"composer.input"_s; });
    if (!input)
        return false;
    const QString placeholder =
        input->property("input").value<QObject*>()->property("placeholder").toString();
    return AppWindowDriver::findUnder(input, [&](QQuickItem* i) {
               return i->inherits("QQuickText") && !i->inherits("QQuickTextEdit") && i->isVisible() &&
                      i->property("text").toString() == placeholder;
           }) != nullptr;
}

// The file names of the composer's attachments, in their order.
QStringList attachmentNames(QObject* composer) {
    auto* list = qobject_cast<QAbstractItemModel*>(composer->property("attachments").value<QObject*>());
    QStringList names;
    if (!list)
        return names;
    const int role = list->roleNames().key("filename");
    for (int row = 0; row < list->rowCount(); ++row)
        names << list->index(row, 0).data(role).toString();
    return names;
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

// Drags the files over the window point and drops them there; whether the drop was taken.
bool dropFilesAt(AppWindowDriver& app, QPointF windowPoint, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at = windowPoint.toPoint();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app.window(), &drop);
    return drop.isAccepted();
}

// Clicks into the scene composer's field and types.
void typeInComposer(AppWindowDriver& app, QQuickItem* bar, const QString& text) {
    app.click(textViewOf(bar));
    app.type(text);
}

// Return in the composer, with the AI question answered where a new install asks it; whether a
// new job's page opened.
bool sendNewJob(AppWindowDriver& app) {
    app.key(Qt::Key_Return);
    auto& navigation = app.services().navigation();
    QQuickItem* agree = nullptr;
    if (!app.waitUntil([&] {
            agree = app.findItem(u"composer.consentAgree"_s);
            return (agree && agree->isVisible()) || navigation.dockedJobId() == u"new"_s;
        }))
        return false;
    if (navigation.dockedJobId() != u"new"_s)
        app.click(agree);
    return app.waitUntil([&] { return navigation.dockedJobId() == u"new"_s; });
}

} // namespace

// Escape on the AI question, in a window narrowed with it open, closes it and sends nothing: the
// text stays in the composer, no job page opens and neither the answer nor a job reaches the server.
TEST(AppWindowComposerDrafts, EscapeOnTheAIQuestionKeepsTheTextUnsent) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = sceneBar(app);
    ASSERT_TRUE(bar);
    typeInComposer(app, bar, u"Plan the launch party"_s);
    app.key(Qt::Key_Return);
    const auto questionShows = [&app] {
        QQuickItem* agree = app.findItem(u"composer.consentAgree"_s);
        return agree && agree->isVisible();
    };
    ASSERT_TRUE(app.waitUntil(questionShows)) << "the AI question did not come";
    app.settle(std::chrono::milliseconds(300));
    // Narrowed past the split layout with the question open, the question stays.
    ASSERT_TRUE(app.setWindowWidth(600));
    EXPECT_TRUE(questionShows()) << "the AI question went as the window narrowed";
    const auto before = app.server().server().requestCount();
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !questionShows(); })) << "Escape did not close the AI question";
    app.settle(std::chrono::milliseconds(300));
    EXPECT_EQ(textViewOf(bar)->property("text").toString(), u"Plan the launch party"_s);
    EXPECT_NE(app.services().navigation().dockedJobId(), u"new"_s);
    for (const auto& r : app.server().server().requests().mid(before))
        EXPECT_NE(r.method, "POST") << r.path.toStdString();
    // The composer has the keys again.
    app.type(u" now"_s);
    EXPECT_TRUE(app.waitUntil([&] {
        return textViewOf(bar)->property("text").toString() == u"Plan the launch party now"_s;
    })) << textViewOf(bar)->property("text").toString().toStdString();
}

TEST(AppWindowComposerDrafts, EachSceneKeepsItsOwnTextAndAttachments) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = sceneBar(app);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(app.waitUntil([&] { return composerOf(bar)->property("sceneId") == u"s-launch"_s; }));
    QTemporaryDir folder;
    const QString notes = writeFile(folder, u"notes.txt"_s, "release notes");
    ASSERT_TRUE(QMetaObject::invokeMethod(composerOf(bar)->property("attachments").value<QObject*>(),
                                          "pickFiles", Q_ARG(QList<QUrl>, {QUrl::fromLocalFile(notes)})));
    typeInComposer(app, bar, u"Check the release"_s);
    QQuickItem* field = textViewOf(bar);
    ASSERT_TRUE(field);
    ASSERT_TRUE(
        app.waitUntil([&] { return attachmentNames(composerOf(bar)) == QStringList{u"notes.txt"_s}; }));

    // Research's composer is empty: no text of Launch plan, its placeholder alone, no attachment.
    ASSERT_TRUE(app.openScene(u"Research"_s));
    ASSERT_TRUE(app.waitUntil([&] { return composerOf(bar)->property("sceneId") == u"s-research"_s; }));
    app.settle(std::chrono::milliseconds(300));
    field = textViewOf(bar);
    EXPECT_EQ(field->property("text").toString(), QString()) << "the text came along into Research";
    EXPECT_TRUE(placeholderShows(bar));
    EXPECT_EQ(composerOf(bar)->property("inputText").toString(), QString());
    EXPECT_TRUE(attachmentNames(composerOf(bar)).isEmpty());

    // Research's own text stays Research's.
    typeInComposer(app, bar, u"Read papers"_s);
    ASSERT_TRUE(
        app.waitUntil([&] { return composerOf(bar)->property("inputText").toString() == u"Read papers"_s; }));

    // Back in Launch plan: its draft and its file are there again, without the placeholder over them.
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.waitUntil([&] { return composerOf(bar)->property("sceneId") == u"s-launch"_s; }));
    EXPECT_TRUE(app.waitUntil([&] {
        return textViewOf(bar)->property("text").toString() == u"Check the release"_s;
    })) << textViewOf(bar)->property("text").toString().toStdString();
    EXPECT_FALSE(placeholderShows(bar)) << "the placeholder is drawn over the restored draft";
    EXPECT_EQ(attachmentNames(composerOf(bar)), QStringList{u"notes.txt"_s});

    ASSERT_TRUE(app.openScene(u"Research"_s));
    EXPECT_TRUE(
        app.waitUntil([&] { return textViewOf(bar)->property("text").toString() == u"Read papers"_s; }));
}

// A new job's text waits as the scene's unsent draft while its page opens; closing that page before
// the job exists brings the text back into the composer.
TEST(AppWindowComposerDrafts, AJobNeverMadeGivesItsTextBack) {
    AppWindowDriver::Options o;
    o.size = QSize(1200, 900); // the dock is a card over the page
    // The chat page never loads, so the job is never made.
    o.prepare = [](tarvik::devserver::DevServer& dev) {
        dev.server().respond("GET", u"/v2-chat/*scene"_s, tarvik::testing::Response::error(503, u"down"_s));
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = sceneBar(app);
    ASSERT_TRUE(bar);
    typeInComposer(app, bar, u"Draft the launch email"_s);
    ASSERT_TRUE(sendNewJob(app)) << "no new job opened";
    auto& navigation = app.services().navigation();
    EXPECT_EQ(composerOf(bar)->property("inputText").toString(), QString());

    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId().has_value(); }));
    bar = sceneBar(app);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(app.waitUntil([&] {
        return textViewOf(bar)->property("text").toString() == u"Draft the launch email"_s;
    })) << textViewOf(bar)->property("text").toString().toStdString();
    EXPECT_FALSE(placeholderShows(bar));
}

TEST(AppWindowComposerDrafts, AWelcomeSuggestionFillsTheComposer) {
    AppWindowDriver::Options o;
    o.editSeed = [](boost::json::object& seed) {
        (*AppWindowDriver::seedScene(seed, u"s-research"_s))["assets"] = boost::json::array();
    };
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* bar = sceneBar(app);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(app.clickText(u"Plan next steps"_s)) << "no suggestion chip";
    EXPECT_TRUE(app.waitUntil([&] {
        return textViewOf(bar)->property("text").toString() == u"Plan the next steps for this scene"_s;
    })) << textViewOf(bar)->property("text").toString().toStdString();
    EXPECT_EQ(composerOf(bar)->property("inputText").toString(), u"Plan the next steps for this scene"_s);
    EXPECT_FALSE(placeholderShows(bar));
}

TEST(AppWindowComposerDrafts, EveryDroppedFileBecomesAnAttachmentInOrder) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = sceneBar(app);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(app.waitUntilStill(bar));
    QTemporaryDir folder;
    const QStringList first{writeFile(folder, u"one.txt"_s, "1"), writeFile(folder, u"two.pdf"_s, "%PDF-2"),
                            writeFile(folder, u"three.csv"_s, "a,b")};
    const QStringList second{writeFile(folder, u"four.md"_s, "# 4"), writeFile(folder, u"five.json"_s, "{}")};

    // On the text field.
    ASSERT_TRUE(dropFilesAt(app, app.centerOf(textViewOf(bar)), first)) << "the field refused the drop";
    EXPECT_TRUE(app.waitUntil([&] {
        return attachmentNames(composerOf(bar)) == QStringList{u"one.txt"_s, u"two.pdf"_s, u"three.csv"_s};
    })) << attachmentNames(composerOf(bar)).join(u", "_s).toStdString();

    // On the bar beside the field (its "Drop to upload" target).
    const QPointF beside = bar->mapToScene(QPointF(4, 4));
    ASSERT_TRUE(dropFilesAt(app, beside, second)) << "the bar refused the drop";
    EXPECT_TRUE(app.waitUntil([&] {
        return attachmentNames(composerOf(bar)) ==
               QStringList{u"one.txt"_s, u"two.pdf"_s, u"three.csv"_s, u"four.md"_s, u"five.json"_s};
    })) << attachmentNames(composerOf(bar)).join(u", "_s).toStdString();
    EXPECT_EQ(textViewOf(bar)->property("text").toString(), QString()) << "a drop typed into the field";
    app.settle(std::chrono::milliseconds(200));
    EXPECT_EQ(attachmentNames(composerOf(bar)).size(), 5);
}

namespace {

// Picks a place through the plus menu's location sheet.
bool attachAPlace(AppWindowDriver& app) {
    QQuickItem* plus = app.waitForItem(u"composer.plus"_s);
    if (!plus)
        return false;
    app.settle(std::chrono::milliseconds(200));
    app.click(plus);
    QQuickItem* item = app.waitForItem(u"composer.location"_s);
    if (!item)
        return false;
    app.click(item);
    if (!app.waitForItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Add Location"_s); }))
        return false;
    const auto searches =
        app.findItems([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Search"_s); });
    if (searches.isEmpty())
        return false;
    app.click(searches.back());
    QQuickItem* field = app.waitForItem([](QQuickItem* i) {
        return i->property("placeholderText").toString() == u"Search for a place..."_s;
    });
    if (!field)
        return false;
    app.click(field);
    app.type(u"coffee"_s);
    return app.clickText(u"Blue Door Coffee"_s);
}

// The job page's composer (the rail's or the card's).
QQuickItem* followUpBar(AppWindowDriver& app) {
    return app.waitForItem([](QQuickItem* i) {
        auto* composer = i->property("composer").value<QObject*>();
        return composer && composer->property("attachments").value<QObject*>() &&
               composer->property("isFollowUp").toBool() && i->isVisible();
    });
}

} // namespace

// The message of a new job carries no place: a place alone, with no text, starts nothing and stays in
// the composer.
TEST(AppWindowComposerDrafts, APlaceAloneStartsNoJob) {
    AppWindowDriver app(locationsOn());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* bar = sceneBar(app);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(attachAPlace(app)) << "no place was picked";
    ASSERT_TRUE(app.waitUntil(
        [&] { return attachmentNames(composerOf(bar)) == QStringList{u"Blue Door Coffee"_s}; }));
    EXPECT_FALSE(composerOf(bar)->property("canSend").toBool()) << "the send button offers an empty job";

    app.click(textViewOf(bar));
    app.key(Qt::Key_Return);
    EXPECT_FALSE(app.findItem(u"composer.consentAgree"_s)) << "an empty message asks to be sent";
    QQuickItem* send = app.waitForItem(u"composer.send"_s);
    ASSERT_TRUE(send);
    app.click(send);
    app.settle(std::chrono::milliseconds(300));
    auto& navigation = app.services().navigation();
    EXPECT_FALSE(navigation.dockedJobId().has_value()) << "a job page opened for an empty message";
    EXPECT_EQ(attachmentNames(composerOf(bar)), QStringList{u"Blue Door Coffee"_s})
        << "the place was dropped";

    // With text, the job starts.
    typeInComposer(app, bar, u"Meet here"_s);
    EXPECT_TRUE(sendNewJob(app)) << "text and a place start no job";
}

// The anchor chip of the docked job's composer names the cell whose sheet has the focus.
TEST(AppWindowComposerDrafts, TheJobPagesAnchorChipNamesItsCell) {
    AppWindowDriver::Options o;
    o.size = QSize(1500, 900); // the dock is a rail beside the page
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.dockNewJob()) << "no job docked";
    ASSERT_TRUE(app.openCell(u"a-launch-tasks"_s));

    QQuickItem* bar = followUpBar(app);
    ASSERT_TRUE(bar);
    ASSERT_TRUE(app.waitUntil([&] { return composerOf(bar)->property("anchorCount").toInt() == 1; }))
        << "the focused cell is no anchor of the job's composer";
    const auto chipShows = [&](const QString& text) {
        return AppWindowDriver::findUnder(bar, [&](QQuickItem* i) {
                   return i->isVisible() && AppWindowDriver::isTextItem(i) &&
                          i->property("text").toString().contains(text);
               }) != nullptr;
    };
    EXPECT_TRUE(app.waitUntil([&] { return chipShows(u"Release checklist"_s); }))
        << "the chip does not name the cell";
    EXPECT_FALSE(chipShows(u"Unknown"_s));
}

// A job's follow-up draft comes back when its page opens again, drawn without the placeholder.
TEST(AppWindowComposerDrafts, AJobsFollowUpDraftComesBackWithoutItsPlaceholder) {
    AppWindowDriver::Options o;
    o.jobsStrips = true;
    o.size = QSize(1200, 900); // the dock is a card over the page
    AppWindowDriver app(o);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    auto& navigation = app.services().navigation();
    const auto openJob = [&] {
        QQuickItem* title = app.waitForItem([](QQuickItem* i) {
            return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText") &&
                   i->isVisible();
        });
        if (!title)
            return false;
        app.settle(std::chrono::milliseconds(300));
        app.click(title);
        return app.waitUntil([&] { return navigation.dockedJobId() == u"j-launch-notes"_s; });
    };
    ASSERT_TRUE(openJob()) << "the job did not open";
    QQuickItem* bar = followUpBar(app);
    ASSERT_TRUE(bar);
    app.settle(std::chrono::milliseconds(800)); // the dock's entrance
    app.click(textViewOf(bar));
    app.type(u"Ship it on Friday"_s);
    ASSERT_TRUE(app.waitUntil(
        [&] { return composerOf(bar)->property("inputText").toString() == u"Ship it on Friday"_s; }));

    app.key(Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !navigation.dockedJobId().has_value(); }));
    ASSERT_TRUE(openJob()) << "the job did not open again";
    bar = followUpBar(app);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(app.waitUntil([&] {
        return textViewOf(bar)->property("text").toString() == u"Ship it on Friday"_s;
    })) << textViewOf(bar)->property("text").toString().toStdString();
    EXPECT_FALSE(placeholderShows(bar)) << "the placeholder is drawn over the restored draft";
}
