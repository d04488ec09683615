// The bearer token on page loads: only main-frame loads of app-server pages carry it, on every hop.
#include "WebTestSupport.h"
#include "support/FakeServer.h"

#include "widgets/web/bridge/PageTokenInterceptor.h"

#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

// Keeps two cases apart: nullopt means the request arrived without the header, while "<no
// request>" means it was not seen. A check for nullopt therefore fails when the load did not
// happen, instead of passing by accident.
std::optional<QByteArray> authorizationOf(const FakeServer& server, const QString& path) {
    const auto request = server.waitForRequest("GET", path);
    if (!request)
        return QByteArray("<no request>");
    return request->header("Authorization");
}

TEST(PageToken, OnlyAppServerMainFrameLoadsCarryIt) {
    FakeServer app;
    FakeServer foreign;
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(foreign.start());
    const QByteArray foreignLanding = foreign.url(u"/view/landing"_s).toString().toUtf8();
    const QByteArray appBack = app.url(u"/view/back"_s).toString().toUtf8();
    // The iframe's path has the same /view/ form as the page itself, so only its being a frame can
    // explain a missing token there.
    app.route("GET", u"/view/page"_s, [](const Request&) {
        return Response::html(200, "<!doctype html><img src='/picture.png'><script src='/script.js'></script>"
                                   "<iframe src='/view/framed'></iframe>");
    });
    app.respond("GET", u"/picture.png"_s, Response::bytes(200, "png", "image/png"));
    app.respond("GET", u"/script.js"_s, Response::bytes(200, "var x = 1;", "text/javascript"));
    app.respond("GET", u"/view/framed"_s, Response::html(200, "<p>frame</p>"));
    app.respond("GET", u"/other/page"_s, Response::html(200, "<p>other</p>"));
    app.respond("GET", u"/api/widgets/w1/render"_s, Response::html(200, "<p>render</p>"));
    app.respond("GET", u"/view/away"_s, Response::empty(302).withHeader("Location", foreignLanding));
    app.respond("GET", u"/view/back"_s, Response::html(200, "<p>back</p>"));
    foreign.respond("GET", u"/view/landing"_s, Response::html(200, "<p>landing</p>"));
    foreign.respond("GET", u"/view/bounce"_s, Response::empty(302).withHeader("Location", appBack));

    // A reference to shared state, so later changes through it are seen by the getters passed to
    // the guard below.
    auto& state = tarvik::testing::web::tokenState();
    state = {app.baseUrl().toString(), u"tok-1"_s};
    QWebEnginePage page(&tarvik::testing::web::sharedProfile());
    // The guard gets functions rather than values; each call reads the server and token as they
    // are at that moment.
    tarvik::widgets::web::PageRedirectGuard::forView(
        &page, {[] { return tarvik::testing::web::tokenState().serverURL; },
                [] { return tarvik::testing::web::tokenState().token; }});

    ASSERT_TRUE(tarvik::testing::web::loadAndWait(page, app.url(u"/view/page"_s)));
    EXPECT_EQ(authorizationOf(app, u"/view/page"_s), QByteArray("Bearer tok-1"));
    EXPECT_EQ(authorizationOf(app, u"/picture.png"_s), std::nullopt);
    EXPECT_EQ(authorizationOf(app, u"/script.js"_s), std::nullopt);
    EXPECT_EQ(authorizationOf(app, u"/view/framed"_s), std::nullopt); // a frame, not the main frame

    ASSERT_TRUE(tarvik::testing::web::loadAndWait(page, app.url(u"/api/widgets/w1/render"_s)));
    EXPECT_EQ(authorizationOf(app, u"/api/widgets/w1/render"_s), QByteArray("Bearer tok-1"));
    // A main-frame load from the right server, but with a path that is not an app-server page: the
    // path alone decides here.
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(page, app.url(u"/other/page"_s)));
    EXPECT_EQ(authorizationOf(app, u"/other/page"_s), std::nullopt);

    // A redirect away from the server loses the token on the next hop; one back to it gets it again.
    page.load(app.url(u"/view/away"_s));
    // The load was only started, not awaited; waiting for the request inside authorizationOf is
    // what paces these steps.
    EXPECT_EQ(authorizationOf(app, u"/view/away"_s), QByteArray("Bearer tok-1"));
    EXPECT_EQ(authorizationOf(foreign, u"/view/landing"_s), std::nullopt);
    // Waits until the landing page is the current one, so that the next load does not cut this one
    // short.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.url() == foreign.url(u"/view/landing"_s); }, 20000));
    // The reverse trip: the first hop has a /view/ path but the wrong server, so it goes without
    // the token, and the hop to /view/back carries it.
    page.load(foreign.url(u"/view/bounce"_s));
    EXPECT_EQ(authorizationOf(foreign, u"/view/bounce"_s), std::nullopt);
    EXPECT_EQ(authorizationOf(app, u"/view/back"_s), QByteArray("Bearer tok-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.url() == app.url(u"/view/back"_s); }, 20000));

    // Signed out: nothing.
    app.clearRequests();
    // Only the token goes. The server URL stays, so the page still matches and the missing header
    // can only come from the missing token. The request log is emptied first because /view/page
    // was already requested once with the token.
    state.token.reset();
    ASSERT_TRUE(tarvik::testing::web::loadAndWait(page, app.url(u"/view/page"_s)));
    EXPECT_EQ(authorizationOf(app, u"/view/page"_s), std::nullopt);
    // The state outlives this test, so it is put back to empty for whatever uses it next.
    state = {};
}

} // namespace
