// The stand-in chat page lets a person make the agent call any local tool of the program: a tool
// picked from the page's list runs through the page's bridge as the server's agent would call it,
// and its result is answered to the page, which keeps it with the job.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/JobConversationModel.h"
#include "support/SanitizerBuild.h"

#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

#include <boost/json.hpp>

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

// A window whose scenes show their jobs strips, signed in to an account that has agreed that its jobs
// may use AI services, so its local tools run.
AppWindowDriver::Options withJobsAndConsent() {
    AppWindowDriver::Options options;
    options.jobsStrips = true;
    options.prepare = [](tarvik::devserver::DevServer& dev) {
        dev.server().respond("GET", u"/api/me/ai-consent"_s,
                             tarvik::testing::Response::json(boost::json::object{{"current", true}}));
    };
    return options;
}

// Waits for the first tool result the page kept with the release-notes job, and gives its content.
bool waitForToolResult(AppWindowDriver& app, std::string& content) {
    auto& server = app.server().server();
    return app.waitUntil(
        [&] {
            for (const auto& request : server.requestsTo("POST", u"/_dev/jobs/:job/messages"_s)) {
                const auto body = request.json();
                if (body.is_object() && body.as_object().at("role") == "tool") {
                    content = std::string(body.as_object().at("content").as_string());
                    return request.param(u"job"_s) == u"j-launch-notes"_s;
                }
            }
            return false;
        },
        std::chrono::seconds(20));
}

} // namespace

TEST(AppWindowChatToolRunner, AToolPickedInThePageRunsAndItsResultIsKeptWithTheJob) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(withJobsAndConsent());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const QPointer<JobConversationModel> chat = openJobPage(app);
    ASSERT_TRUE(chat) << "the job's chat page did not get ready";

    // The person picks the tool from the page's list (which fills its name and input) and runs it.
    Q_EMIT chat->bridge()->scriptRequested(
        -1, u"(function(){var pick=document.getElementById('toolPick');pick.value='get_device_info';"
            u"pick.dispatchEvent(new Event('change'));document.getElementById('toolRun').click();})()"_s);

    std::string content;
    ASSERT_TRUE(waitForToolResult(app, content)) << "the tool's result did not reach the page";
    EXPECT_EQ(content.rfind("Tool call-1: ", 0), 0u) << content;
    EXPECT_NE(content.find("\"platform\":\"linux\""), std::string::npos) << content;
}

// The agent's script for a cell that is on no screen answers so at once: nobody is asked.
TEST(AppWindowChatToolRunner, AScriptForACellOnNoScreenAsksNobody) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver app(withJobsAndConsent());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const QPointer<JobConversationModel> chat = openJobPage(app);
    ASSERT_TRUE(chat) << "the job's chat page did not get ready";

    Q_EMIT chat->bridge()->scriptRequested(
        -1,
        u"(function(){document.getElementById('toolName').value='tarvik_view_eval';"
        u"document.getElementById('toolInput').value='{\"asset_id\":\"a-nowhere\",\"code\":\"return 1\"}';"
        u"document.getElementById('toolRun').click();})()"_s);

    std::string content;
    ASSERT_TRUE(waitForToolResult(app, content)) << "the tool's result did not reach the page";
    EXPECT_NE(content.find("Widget a-nowhere is not on screen — open the view and retry."), std::string::npos)
        << content;
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->objectName() == u"cellScriptsText"_s && i->isVisible();
    })) << "the person was asked about a cell that is not there";
}
