// A job's chat page that comes back from the cache of recent pages, in the real window: closed and
// opened again, or moved between the columns and the stack of pages by a change of the window's
// width, it is the same page (no new load) and works as a fresh one — what the person sends reaches
// it, a tool call it asks for is answered, and a link clicked in it opens what it opens. And the
// page's colours follow the program's appearance.

#include "AppWindowDriver.h"
#include "ReleaseNotesJob.h"
#include "WebWindow.h"
#include "device/common/TaskProbe.h"
#include "jobs/browser/JobPageModel.h"
#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/JobConversationModel.h"
#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "model/core/Clock.h"
#include "support/SanitizerBuild.h"
#include "widgets/web/widget/ViewScript.h"

#include <QPointer>
#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::jobs::JobConversationModel;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;
using namespace tarvik::testing::releasenotes;

namespace {

int toolResultsKept(AppWindowDriver& app) {
    int count = 0;
    for (const QString& line : keptMessages(app))
        if (line.startsWith(u"tool: Tool call-"_s) && line.contains(u"\"platform\":\"linux\""_s))
            ++count;
    return count;
}

// The chat page's web view of the conversation.
QQuickItem* webViewOf(AppWindowDriver& app, const JobConversationModel* chat) {
    return app.findItem([chat](QQuickItem* i) {
        return i->inherits("QQuickWebEngineView") && chat &&
               i->property("bridge").value<QObject*>() == chat->bridge();
    });
}

// What `body` returns in the page, as JSON text ("" when it gave nothing).
QString inPage(AppWindowDriver& app, QQuickItem* view, const QString& body) {
    tarvik::widgets::web::PageScript page;
    page.body = body;
    auto running = tarvik::testing::probe(
        tarvik::widgets::web::runPageScript(view, std::move(page), tarvik::model::Clock::system()));
    if (!app.waitUntil([&] { return running->done; }, 20s))
        return {};
    return running->value && *running->value ? **running->value : QString();
}

// A click of the person's on the element `selector` of the page.
bool clickInPage(AppWindowDriver& app, QQuickItem* view, const QString& selector) {
    const QString box =
        inPage(app, view,
               u"const r = document.querySelector('"_s + selector +
                   u"').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]"_s);
    if (box.isEmpty())
        return false;
    const auto point = boost::json::parse(box.toStdString()).at("result").as_array();
    app.click(view->mapToScene(QPointF(point.at(0).to_number<double>(), point.at(1).to_number<double>())));
    return true;
}

// The job page's own Close button.
bool closeJobPage(AppWindowDriver& app) {
    QQuickItem* close = app.findItem([&app](QQuickItem* i) {
        if (!i->inherits("QQuickAbstractButton") || i->property("text").toString() != u"Close"_s ||
            !app.isOnScreen(i))
            return false;
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (qobject_cast<tarvik::jobs::browser::JobPageModel*>(p->property("page").value<QObject*>()))
                return true;
        return false;
    });
    if (!close)
        return false;
    app.click(close);
    return app.waitUntil([&] { return !shownConversation(app); });
}

// The page took back from the cache works as a fresh one: a message sent reaches it, a tool call it
// asks for is answered, and a link clicked in it opens the credential sheet it points to.
void expectAWorkingPage(AppWindowDriver& app, const QPointer<JobConversationModel>& chat,
                        const QString& message, int toolResultsBefore) {
    ASSERT_TRUE(chat);
    ASSERT_TRUE(sendFollowUp(app, message)) << "the follow-up field took no text";
    EXPECT_TRUE(keeps(app, u"user: "_s + message)) << "the page never got " << message.toStdString();
    EXPECT_TRUE(keeps(app, u"assistant: Working on it: "_s + message)) << "the page did not answer";

    Q_EMIT chat->bridge()->scriptRequested(-1, u"document.getElementById('tool').click()"_s);
    EXPECT_TRUE(app.waitUntil([&] { return toolResultsKept(app) == toolResultsBefore + 1; }, 20s))
        << "the page's tool call got no result";

    // The image viewer opens on the page's picture and closes.
    Q_EMIT chat->bridge()->scriptRequested(-1, u"document.getElementById('image').click()"_s);
    EXPECT_TRUE(app.waitForShown(u"imageViewer.share"_s, 20s)) << "the image viewer did not open";
    if (QQuickItem* close = app.findItem(u"imageViewer.close"_s))
        app.click(close);
    EXPECT_TRUE(app.waitUntil([&] { return chat && !chat->showingImages(); })) << "the viewer stays";

    QQuickItem* view = webViewOf(app, chat);
    ASSERT_TRUE(view) << "the page shows no web view";
    // How often the page said it heard of a filled request (it is the same page each time).
    const auto heard = [&] {
        return inPage(
            app, view,
            u"return document.body.innerText.split('Credentials received (demo-credentials).').length - 1"_s);
    };
    const QString before = heard();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(clickInPage(app, view, u"a[href=\"/collect/demo-credentials\"]"_s));
    QQuickItem* key = app.waitForShown(u"credential.key"_s, 20s);
    ASSERT_TRUE(key) << "the link opened no credential sheet";
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->credentialToken(), u"demo-credentials"_s);
    EXPECT_TRUE(view->property("url").toUrl().path().endsWith(u"/v2-job/"_s + jobId)) << "the page moved";
    // Saved, the sheet closes and the page hears which request was filled.
    app.click(key);
    app.type(u"sk-1"_s);
    QQuickItem* save = app.findItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Save"_s) && i->inherits("QQuickAbstractButton") &&
               i->isEnabled();
    });
    ASSERT_TRUE(save) << "no Save";
    app.click(save);
    EXPECT_TRUE(app.waitUntilGone(u"credential.key"_s, 20s)) << "the sheet stays";
    EXPECT_TRUE(app.waitUntil([&] { return heard() != before; }, 20s))
        << "the page did not hear of the saved credentials";
}

} // namespace

TEST(AppWindowChatPageReuse, AReopenedJobsPageIsTheSamePageAndStillWorks) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(withJobs());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    auto& server = app.server().server();

    QPointer<JobConversationModel> chat = openJob(app);
    ASSERT_TRUE(chat) << "the job's chat page did not get ready";
    ASSERT_TRUE(sendFollowUp(app, u"A1"_s));
    ASSERT_TRUE(keeps(app, u"user: A1"_s)) << "the first page never got A1";

    ASSERT_TRUE(closeJobPage(app)) << "the job page did not close";
    chat = openJob(app);
    ASSERT_TRUE(chat) << "the reopened job's chat page did not get ready";
    // The same page, from the cache: no second load.
    EXPECT_EQ(server.requestsTo("GET", u"/v2-job/:job"_s).size(), 1);
    expectAWorkingPage(app, chat, u"A2"_s, 0);
    ASSERT_TRUE(chat);
    EXPECT_EQ(keptMessages(app).filter(u"user: "_s), (QStringList{u"user: A1"_s, u"user: A2"_s}));
}

TEST(AppWindowChatPageReuse, AJobsPageMovedByTheWindowsWidthStillWorks) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(withJobs());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QPointer<JobConversationModel> chat = openJob(app);
    ASSERT_TRUE(chat) << "the job's chat page did not get ready";
    ASSERT_TRUE(sendFollowUp(app, u"A1"_s));
    ASSERT_TRUE(keeps(app, u"user: A1"_s));

    int tools = 0;
    for (const int width : {600, 1200}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(app.setWindowWidth(width));
        chat = waitForConversation(app);
        ASSERT_TRUE(chat) << "no chat page after the change of width";
        expectAWorkingPage(app, chat, u"A at "_s + QString::number(width), tools++);
    }
    EXPECT_EQ(keptMessages(app).filter(u"user: "_s),
              (QStringList{u"user: A1"_s, u"user: A at 600"_s, u"user: A at 1200"_s}));
}

// The page's colours are those of the program's appearance, dark or light, and follow a change of it
// while the page shows.
TEST(AppWindowChatPageReuse, ThePageTakesTheProgramsAppearance) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(withJobs());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    auto& theme = tarvik::kit::KitServices::installed().theme();
    theme.setAppearance(tarvik::kit::Theme::Appearance::Dark);
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    const QPointer<JobConversationModel> chat = openJob(app);
    ASSERT_TRUE(chat) << "the job's chat page did not get ready";
    QQuickItem* view = webViewOf(app, chat);
    ASSERT_TRUE(view);
    // The title line, the runner's labels and the user's bubble as the page draws them.
    const auto colours = [&] {
        const QString answer = inPage(
            app, view,
            u"const c = (q, p) => getComputedStyle(document.querySelector(q))[p];"
            u"return [c('#status', 'color'), c('.runner', 'color'), c('.msg.user', 'backgroundColor')].join(' / ')"_s);
        if (answer.isEmpty())
            return std::string();
        const auto parsed = boost::json::parse(answer.toStdString());
        const auto* result = parsed.as_object().if_contains("result");
        return result && result->is_string() ? std::string(result->as_string()) : std::string();
    };
    const std::string dark = "rgb(151, 148, 140) / rgb(151, 148, 140) / rgb(37, 35, 28)";
    const std::string light = "rgba(27, 27, 29, 0.66) / rgba(27, 27, 29, 0.66) / rgb(227, 221, 208)";
    EXPECT_EQ(colours(), dark);
    theme.setAppearance(tarvik::kit::Theme::Appearance::Light);
    EXPECT_TRUE(app.waitUntil([&] { return colours() == light; }, 20s)) << colours();
    theme.setAppearance(tarvik::kit::Theme::Appearance::Dark);
    EXPECT_TRUE(app.waitUntil([&] { return colours() == dark; }, 20s)) << colours();
}
