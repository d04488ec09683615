/*
 * Checks how a link of the application's own scheme is told apart, where it goes, and how it
 * crosses from a second launch to the first. LinkHandler::classify decides the kind, and
 * handleIncomingURL then calls the sign-in callback, raises providerLinked, or leaves routes
 * pending in the coordinator. The last two tests use real local sockets in temporary directories,
 * so the receiving side needs its events processed before a handed-over text shows up.
 */
#include "ShellFixture.h"

#include "shell/entry/LinkHandler.h"
#include "shell/entry/ShellApplication.h"
#include "shell/entry/SingleInstance.h"
#include "support/CapturedLog.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;
using Kind = LinkHandler::Kind;

TEST(LinkHandlerTest, Classification) {
    struct Case {
        const char* link;
        Kind kind;
        const char* provider;
    };
    // A token must have a value: "?token=" counts as none. For a linked provider the name is what
    // stands before "-linked", so "github-linked" gives "github" and a bare "-linked" leaves
    // nothing and is ignored.
    const Case cases[] = {
        {"tarvik://auth/callback?token=abc", Kind::signInCallback, ""},
        {"tarvik://auth/callback/", Kind::signInCallback, ""},
        {"tarvik://auth/success", Kind::signInCallback, ""},
        {"tarvik://auth/github-error", Kind::signInCallback, ""},
        {"tarvik://auth/x?token=", Kind::ignored, ""},
        {"tarvik://auth/x?token&token=", Kind::ignored, ""},
        {"tarvik://auth/github-linked", Kind::providerLinked, "github"},
        {"tarvik://auth/github/success", Kind::providerLinked, "github"},
        {"tarvik://auth/-linked", Kind::ignored, ""},
        {"tarvik://auth/other", Kind::ignored, ""},
        {"tarvik://scene/abc?org_id=o", Kind::deepLink, ""},
        {"tarvik://AUTH/callback?token=abc", Kind::deepLink, ""}, // the host is compared as written
        {"tarvik://Auth/success", Kind::deepLink, ""},
        {"tarvik:anything", Kind::deepLink, ""},
        {"https://auth/callback?token=abc", Kind::ignored, ""},
    };
    for (const Case& c : cases) {
        // Starts empty for each case, so a kind without a provider also has to leave it untouched
        // or empty.
        QString provider;
        EXPECT_EQ(LinkHandler::classify(QString::fromUtf8(c.link), &provider), c.kind) << c.link;
        EXPECT_EQ(provider, QString::fromUtf8(c.provider)) << c.link;
    }
}

TEST(LinkHandlerTest, CallbacksReachTheSignInFlowOnlyWhileOneIsPending) {
    auto log = std::make_shared<tarvik::testing::CapturedLog>();
    model::setLogSink(log);
    testing::NavigationFixture f;
    LinkHandler links(f.navigation);
    links.handleIncomingURL(u"tarvik://auth/callback?token=t0ps3cret"_s);
    EXPECT_EQ(log->matching(u"no sign-in pending"_s).size(), 1u);
    // Every entry is searched, not just the one matched above: the token may not reach the log
    // through another message.
    for (const auto& e : log->entries()) {
        EXPECT_FALSE(e.message.contains(u"t0ps3cret"_s));
    }

    // The link is recorded before the throw, so the failing one counts too and the size below is
    // 2.
    QList<QUrl> seen;
    links.setSignInCallback([&seen](QUrl url) -> QCoro::Task<void> {
        seen << url;
        if (url.path().contains(u"error"_s)) {
            throw std::runtime_error("sign-in failed");
        }
        // Nothing is awaited here, so this is what makes the lambda a coroutine: the exception is
        // held in the task it returns, and the handler gets it from there to log.
        co_return;
    });
    links.handleIncomingURL(u"tarvik://auth/success"_s);
    links.handleIncomingURL(u"tarvik://auth/github-error"_s);
    EXPECT_EQ(seen.size(), 2);
    links.handleIncomingURL(u"tarvik://AUTH/callback?token=t0ps3cret"_s);
    EXPECT_EQ(seen.size(), 2) << "not a sign-in link";
    EXPECT_EQ(log->matching(u"Unknown URL type: AUTH"_s).size(), 1u);
    EXPECT_EQ(log->matching(u"Auth callback error: sign-in failed"_s).size(), 1u);
    model::setLogSink(nullptr);
}

TEST(LinkHandlerTest, ProviderLinksAnnounceAndOthersRoute) {
    testing::NavigationFixture f;
    LinkHandler links(f.navigation);
    QSignalSpy linked(&links, &LinkHandler::providerLinked);
    links.handleIncomingURL(u"tarvik://auth/github-linked"_s);
    ASSERT_EQ(linked.count(), 1);
    EXPECT_EQ(linked.at(0).at(0).toString(), u"github"_s);
    // An ordinary link is not opened at once; it is turned into routes that wait in the
    // coordinator, the world first.
    links.handleIncomingURL(u"tarvik://org/w1"_s);
    ASSERT_TRUE(f.navigation.pendingRoutes());
    EXPECT_EQ(f.navigation.pendingRoutes()->front().organizationId, u"w1"_s);
}

TEST(ShellApplicationTest, LinkArgumentIsTheFirstTarvikLink) {
    EXPECT_EQ(
        ShellApplication::linkArgument({u"tarvik"_s, u"--x"_s, u"tarvik://Org/w1"_s, u"tarvik://org/w2"_s}),
        u"tarvik://Org/w1"_s)
        << "the link as written";
    EXPECT_TRUE(ShellApplication::linkArgument({u"tarvik://org/w1"_s}).isEmpty()); // the program itself
    EXPECT_TRUE(ShellApplication::linkArgument({u"tarvik"_s, u"https://x"_s}).isEmpty());
}

TEST(SingleInstanceTest, ASecondLaunchHandsItsLinkToTheFirst) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tarvik.sock"_s);
    SingleInstance second(path);
    EXPECT_FALSE(second.handOver(u"tarvik://org/w1"_s, 500)); // nobody runs yet

    SingleInstance first(path);
    ASSERT_TRUE(first.listen());
    struct stat st {};
    // The mask keeps the group and other bits: mode 0600 gives 0, while 0660 would give 060 and
    // fail.
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "the socket is for its user only";

    QSignalSpy activated(&first, &SingleInstance::activated);
    EXPECT_TRUE(second.handOver(u"tarvik://SCENE/s1?org_id=w1"_s));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return activated.count() == 1; }));
    EXPECT_EQ(activated.at(0).at(0).toString(), u"tarvik://SCENE/s1?org_id=w1"_s) << "the text as sent";

    // A launch without a link still has to reach the running instance, so an empty text raises the
    // signal as well.
    EXPECT_TRUE(second.handOver(QString()));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return activated.count() == 2; }));
    EXPECT_TRUE(activated.at(1).at(0).toString().isEmpty());
}

TEST(SingleInstanceTest, AStaleSocketFileIsReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tarvik.sock"_s);
    {
        SingleInstance gone(path);
        ASSERT_TRUE(gone.listen());
    }
    QFile stale(path);
    // Whether the destructor removed the file or not, a file with no listener is at the path from
    // here on. Binding a local socket to an existing path fails, so listen() has to clear it
    // first.
    if (!stale.exists()) { // make the leftover of a crashed process
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    SingleInstance next(path);
    EXPECT_TRUE(next.listen());
}

} // namespace
} // namespace tarvik::shell
