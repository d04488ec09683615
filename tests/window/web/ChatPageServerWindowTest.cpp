// The server a job's chat page loads from, in the real window: the one the signed-in account belongs
// to. A sign-in at a new address makes that address the active server as it starts, over what the
// settings file named before; and a settings file changed by another program to name another
// server does not send the signed-in account's pages there.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "jobs/chat/JobConversationModel.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "shell/entry/ShellServices.h"
#include "support/SanitizerBuild.h"

#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::jobs::JobConversationModel;
using tarvik::services::ServerConfig;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;

namespace {

// Nothing listens there.
const QString goneServer = u"http://127.0.0.1:9"_s;

QString serverOf(AppWindowDriver& app) {
    QString server = app.server().server().baseUrl().toString();
    while (server.endsWith(u'/'))
        server.chop(1);
    return server;
}

QString activeServerInFile() {
    tarvik::model::Settings* shared = tarvik::model::Settings::shared();
    return shared ? shared->text(ServerConfig::activeServerKey).value_or(QString()) : QString();
}

// Opens the release-notes job of the Launch plan scene and waits until its chat page is ready or
// shows that it could not load; the conversation, or null when no page came.
JobConversationModel* openJob(AppWindowDriver& app) {
    if (!app.openScene(u"Launch plan"_s))
        return nullptr;
    QQuickItem* card = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText");
    });
    if (!card || !app.waitUntilStill(card))
        return nullptr;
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
            return chat && (chat->ready() || chat->hasLoadError());
        },
        40s);
    return chat;
}

// Fills the sign-in form with the seed's e-mail and `password` and sends it.
void submitSignIn(AppWindowDriver& app, const QString& password) {
    QQuickItem* email = app.waitForItem(u"email-field"_s, 20s);
    ASSERT_TRUE(email) << "no sign-in form";
    if (app.findItem([](QQuickItem* i) {
            return AppWindowDriver::hasText(i, u"Already have an account? Sign in"_s);
        })) {
        ASSERT_TRUE(app.clickText(u"Already have an account? Sign in"_s));
    }
    app.click(email);
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(app.email());
    QQuickItem* field = app.waitForItem(u"password-field"_s);
    ASSERT_TRUE(field);
    app.click(field);
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(password);
    app.key(Qt::Key_Return);
}

} // namespace

TEST(AppWindowChatPageServer, SigningInAtANewAddressMakesItTheServerThePagesLoadFrom) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver::Options options;
    options.signedIn = false;
    options.jobsStrips = true;
    // An earlier session's server and account, still in the file when the program starts.
    options.editSharedSettings = [](tarvik::model::Settings& shared) {
        shared.setText(ServerConfig::activeServerKey, goneServer);
        shared.setText(ServerConfig::activeAccountKey, goneServer + u"|u-ada"_s);
        shared.setData(ServerConfig::accountsKey, QByteArray("[{\"url\":\"") + goneServer.toUtf8() +
                                                      "\",\"userId\":\"u-ada\",\"userName\":\"Ada\","
                                                      "\"userEmail\":\"ada@tarvik.test\"}]");
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    const QString server = serverOf(app);

    // The sign-in screen offers the file's server; the person types the new address.
    QQuickItem* shownServer = app.waitForItem(
        [](QQuickItem* i) { return AppWindowDriver::hasText(i, goneServer) && i->inherits("QQuickText"); });
    ASSERT_TRUE(shownServer) << "the sign-in screen does not show the file's server";
    app.click(shownServer);
    QQuickItem* field = app.waitForShown(u"server-field"_s);
    ASSERT_TRUE(field);
    app.click(field);
    app.key(Qt::Key_A, Qt::ControlModifier);
    app.type(server);
    ASSERT_EQ(field->property("text").toString(), server);
    ASSERT_TRUE(app.clickText(u"Done"_s));

    // A sign-in the server refuses still makes the address the person signs in at the active one.
    ASSERT_NO_FATAL_FAILURE(submitSignIn(app, u"not the password"_s));
    EXPECT_TRUE(app.waitUntil([&] { return activeServerInFile() == server; }, 20s))
        << "the active server stayed " << activeServerInFile().toStdString();
    EXPECT_FALSE(app.services().auth().isAuthenticated());

    ASSERT_NO_FATAL_FAILURE(submitSignIn(app, app.password()));
    ASSERT_TRUE(app.waitUntil([&] { return app.services().auth().isAuthenticated(); }, 20s));
    EXPECT_EQ(activeServerInFile(), server);
    EXPECT_EQ(ServerConfig::currentServerURL(*tarvik::model::Settings::shared()), server);

    // A job's page loads from it and works.
    const QPointer<JobConversationModel> chat = openJob(app);
    ASSERT_TRUE(chat) << "no chat page";
    EXPECT_FALSE(chat->hasLoadError()) << "Unable to load conversation";
    EXPECT_TRUE(chat->ready());
    EXPECT_FALSE(app.server().server().requestsTo("GET", u"/v2-job/:job"_s).isEmpty());
}

TEST(AppWindowChatPageServer, AnotherProgramsServerInTheFileDoesNotTakeTheAccountsPages) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver::Options options;
    options.jobsStrips = true;
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // Another program writes another server into the shared file while the account is signed in.
    {
        tarvik::model::Settings other(QFileInfo(tarvik::model::Settings::shared()->filePath()).path(),
                                      tarvik::model::Settings::Kind::shared);
        other.setText(ServerConfig::activeServerKey, goneServer);
    }
    const QPointer<JobConversationModel> chat = openJob(app);
    ASSERT_TRUE(chat) << "no chat page";
    EXPECT_FALSE(chat->hasLoadError()) << "Unable to load conversation";
    EXPECT_TRUE(chat->ready());
    const auto loads = app.server().server().requestsTo("GET", u"/v2-job/:job"_s);
    ASSERT_FALSE(loads.isEmpty()) << "the page was not loaded from the account's server";
    EXPECT_TRUE(loads.last().header("Authorization").has_value());
}
