// The add-account sheet: the address rule, the four outcomes of the server check, the cloud choice
// and Cancel in the sign-in state.
#include "ProfileFixture.h"

#include "services/auth/LoginViewModel.h"
#include "settings/profile/AddServerModel.h"

namespace tarvik::settings::profile::testing {
namespace {

TEST(AddServerRules, NormalizedURL) {
    struct Case {
        QString typed;
        QString normalized;
    };
    // Blanks around the text and all slashes at its end go, and https is added only when no scheme
    // was typed. A typed http, the port, the path and the case of the letters stay as they are.
    const Case cases[] = {
        {u"  tarvik.example.com/ \n"_s, u"https://tarvik.example.com"_s},
        {u"http://10.0.0.5:8080//"_s, u"http://10.0.0.5:8080"_s},
        {u"https://Example.com/Tarvik/"_s, u"https://Example.com/Tarvik"_s},
        {u"example.com:3000"_s, u"https://example.com:3000"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddServerModel::normalizedURL(c.typed), c.normalized) << c.typed.toStdString();
}

class AddServerTest : public ProfileTest {
  protected:
    std::vector<QString> logins;
    std::unique_ptr<AddServerModel> sheet;
    void SetUp() override {
        ProfileTest::SetUp();
        start(addAccount(url(), "u1", "tok-1", userJSON("u1")));
        ProfileServices s = services();
        // Replaces the login factory before the sheet gets its services. It notes the address and
        // still builds a real login model, so the tests can see which server a sign-in was opened
        // for.
        s.makeLogin = [this](QString target, std::function<void()> done) {
            logins.push_back(target);
            return std::make_unique<services::LoginViewModel>(*auth, *config, services::LoginEnvironment{},
                                                              target, std::move(done), clock);
        };
        sheet = std::make_unique<AddServerModel>(s);
    }
};

TEST_F(AddServerTest, TheCheckOutcomes) {
    // The body is not JSON on purpose: a 200 is enough to pass the check.
    other.respond("GET", u"/base/api/config"_s, Response::text(200, "not json"));
    other.respond("GET", u"/gone/api/config"_s, Response::error(404, u"nope"_s));
    struct Case {
        const char* name;
        QString typed;
        bool signIn;
        QString message;
    };
    // The slash at the end is dropped before the check's path is added, so the request goes to
    // /base/api/config without a double slash.
    const QString reachable = otherURL() + u"/base/"_s;
    const Case cases[] = {
        {"200 with any body", reachable, true, {}},
        {"404: a warning, and the sign-in opens anyway", otherURL() + u"/gone"_s, true,
         u"Server responded but may not be a Tarvik instance."_s},
        {"nothing listens", u"http://127.0.0.1:1"_s, false, u"Could not reach server: "_s},
        {"not a URL", u"exa mple"_s, false, u"Invalid URL format."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One sheet serves all cases, so it is cleared first and no message or open sign-in
        // carries over to the next.
        sheet->reset();
        sheet->setServerURL(c.typed);
        run(sheet->validateServer());
        EXPECT_FALSE(sheet->isValidating());
        EXPECT_EQ(sheet->showLogin(), c.signIn);
        // The text after "Could not reach server: " depends on the system, so only the start is
        // compared. Every text starts with an empty one, so the next line makes sure that no
        // message means none.
        EXPECT_TRUE(sheet->validationError().startsWith(c.message)) << sheet->validationError().toStdString();
        EXPECT_EQ(c.message.isEmpty(), sheet->validationError().isEmpty());
        if (c.signIn) {
            EXPECT_EQ(sheet->targetURL(), AddServerModel::normalizedURL(c.typed));
        } else {
            EXPECT_EQ(sheet->serverURL(), c.typed) << "the typed text stays";
        }
    }
    const auto checks = other.requestsTo("GET", u"/base/api/config"_s);
    ASSERT_EQ(checks.size(), 1);
    EXPECT_FALSE(checks.front().hasHeader("Authorization")) << "no token goes to a server being checked";
}

TEST_F(AddServerTest, BlanksLeaveConnectOffAndTheCloudRowNeedsNoAddress) {
    // Spaces and a tab are no address, so connecting stays off. The cloud choice does not read
    // this field and opens the sign-in with the default server.
    sheet->setServerURL(u" \t "_s);
    EXPECT_FALSE(sheet->canConnect());
    sheet->chooseCloud();
    EXPECT_TRUE(sheet->showLogin());
    EXPECT_EQ(sheet->targetURL(), services::ServerConfig::defaultServerURL());
    EXPECT_EQ(logins, std::vector<QString>{services::ServerConfig::defaultServerURL()});
    EXPECT_TRUE(sheet->validationError().isEmpty());
}

TEST_F(AddServerTest, CancelInTheSignInStateEndsTheWebSignInAndRestoresTheEarlierAccount) {
    const auto before = config->activeAccountId();
    sheet->chooseCloud();
    // What the sign-in screen does just before it opens the browser.
    config->switchServer(otherURL());
    // Leaves a browser sign-in pending on the other server, so Cancel has two things to undo: the
    // waiting sign-in and the change of server.
    auth->beginWebSignIn(otherURL());
    int closed = 0;
    QObject::connect(sheet.get(), &AddServerModel::closeRequested, [&] { ++closed; });
    sheet->cancel();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(auth->hasPendingWebSignIn());
    // The account and the server address are checked separately, because switching the server
    // changed what the app talks to without signing anyone in.
    EXPECT_EQ(config->activeAccountId(), before);
    EXPECT_EQ(config->activeServerURL(), url());
}

} // namespace
} // namespace tarvik::settings::profile::testing
