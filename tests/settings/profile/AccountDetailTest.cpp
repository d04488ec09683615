// The account page: its rules, the handle save, the language, the permission load and the deletion
// around the active account, the API key and the account's web pages.
#include "ProfileFixture.h"

#include "settings/profile/AccountDetailModel.h"

#include <QUrlQuery>

namespace tarvik::settings::profile::testing {
namespace {

using namespace accountpage;

TEST(AccountPageRules, NormalizedHandleAndTheDirtyRule) {
    struct Case {
        QString draft;
        QString current;
        QString normalized;
        bool dirty;
    };
    // Spaces and tabs at the ends are trimmed but a line break is not, a single leading @ is
    // dropped, and the rest is put in lower case. "  @Ada " becomes "ada" and matches the current
    // "Ada", so it is not dirty. A draft with nothing left is not dirty either, so it does not
    // count as a handle to save.
    const Case cases[] = {
        {u"  @Ada "_s, u"Ada"_s, u"ada"_s, false},
        {u"@@ada"_s, u"ada"_s, u"@ada"_s, true},
        {u"ada lovelace"_s, u"ada"_s, u"ada lovelace"_s, true},
        {u"\tgrace\t"_s, u"ada"_s, u"grace"_s, true},
        {u"grace\n"_s, u"ada"_s, u"grace\n"_s, true},
        {QString(), u"ada"_s, QString(), false},
        {u"   "_s, u"ada"_s, QString(), false},
        {u"@"_s, u"ada"_s, QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draft.toStdString());
        EXPECT_EQ(normalizedHandle(c.draft), c.normalized);
        EXPECT_EQ(isHandleDirty(c.draft, c.current), c.dirty);
    }
}

TEST(AccountPageRules, GitHubAccountsMaskedKeysAndHandoffAddresses) {
    const auto user = [](std::optional<QString> authType, std::optional<QString> githubId) {
        model::User u;
        u.authType = std::move(authType);
        u.githubId = std::move(githubId);
        return u;
    };
    // The account type decides when it is present, and the GitHub id counts only when the type is
    // missing.
    EXPECT_TRUE(isGitHubAccount(user(u"github"_s, std::nullopt)));
    EXPECT_FALSE(isGitHubAccount(user(u"email"_s, u"42"_s))) << "another type wins over a GitHub id";
    EXPECT_TRUE(isGitHubAccount(user(std::nullopt, u"42"_s)));
    EXPECT_FALSE(isGitHubAccount(user(std::nullopt, std::nullopt)));

    // The mask is the first eight characters, three dots and the last four. With twelve characters
    // the two parts just meet; with six, the first part is the whole key and the second repeats
    // its end.
    EXPECT_EQ(maskedAPIKey(u"tk_live_abcdefghijkl1234"_s), u"tk_live_...1234"_s);
    EXPECT_EQ(maskedAPIKey(u"abcdefghijkl"_s), u"abcdefgh...ijkl"_s);
    EXPECT_EQ(maskedAPIKey(u"abcdef"_s), u"abcdef...cdef"_s) << "a short key shows characters twice";
    // Twelve visible characters in 20 UTF-16 units. Taking eight units would keep only four of the
    // accented letters.
    EXPECT_EQ(maskedAPIKey(u"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301xyz9"_s),
              u"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301...xyz9"_s)
        << "characters as a person sees them";

    // The code holds characters with a meaning of their own in a query. A bare plus sign is often
    // read as a space, so all three are escaped, and the next check reads the code back unchanged.
    const QUrl methods = handoffAddress(u"https://a.example"_s, u"/account"_s, u"h+/=1"_s, u"sign-in"_s);
    EXPECT_EQ(methods.toString(QUrl::FullyEncoded).toStdString(),
              "https://a.example/account?handoff=h%2B%2F%3D1#sign-in");
    EXPECT_EQ(QUrlQuery(methods).queryItemValue(u"handoff"_s, QUrl::FullyDecoded), u"h+/=1"_s);
    // An address that is not a web address gives an invalid URL, which the caller can test for.
    EXPECT_FALSE(handoffAddress(u"ftp://a.example"_s, u"/account"_s, u"h"_s).isValid());
}

class AccountDetailTest : public ProfileTest {
  protected:
    QString first;  // the active account
    QString second; // another account on the other server

    void SetUp() override {
        ProfileTest::SetUp();
        // The second account is a GitHub account, which gives its page permissions to load and no
        // password to change.
        auto github = userJSON("u2", "grace");
        github["authType"] = "github";
        first = addAccount(url(), "u1", "tok-1", userJSON("u1"));
        second = addAccount(otherURL(), "u2", "tok-2", github);
        start(first);
    }
    // Looks the account up and dereferences the result, so the id must belong to an account that
    // is still in the configuration.
    std::unique_ptr<AccountDetailModel> page(const QString& id, bool confirm = false) {
        return std::make_unique<AccountDetailModel>(services(), *config->account(id), confirm);
    }
};

TEST_F(AccountDetailTest, SavingTheHandleGoesToThePagesAccountAndShowsTheServersName) {
    auto p = page(second);
    p->appear();
    // Appearing starts the permission load, which makes the page's account active for a while.
    // Without this wait, the check of the active account further down could run in the middle of
    // that switch.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !p->isLoadingPermissions(); }));
    EXPECT_EQ(p->handleDraft(), u"grace"_s);
    EXPECT_FALSE(p->handleDirty());
    p->setHandleDraft(u" @Hopper "_s);
    ASSERT_TRUE(p->handleDirty());
    run(p->saveHandleTask(normalizedHandle(p->handleDraft())));
    // The draft is replaced by the name from the server's answer, which also makes it clean again.
    EXPECT_EQ(p->handleDraft(), u"hopper"_s);
    EXPECT_FALSE(p->handleDirty());
    EXPECT_EQ(other.requestsTo("PATCH", u"/auth/me"_s).size(), 1);
    EXPECT_TRUE(server.requestsTo("PATCH", u"/auth/me"_s).isEmpty());
    EXPECT_EQ(config->activeAccountId(), first) << "the handle needs no switch";

    // From here the server refuses this name, so the save fails and the typed text has to survive.
    otherRoutes.refuseHandle(u"taken"_s);
    p->setHandleDraft(u"taken"_s);
    run(p->saveHandleTask(u"taken"_s));
    EXPECT_EQ(p->handleError(), u"That handle is taken"_s);
    EXPECT_EQ(p->handleDraft(), u"taken"_s) << "the draft stays as typed";
    p->setHandleDraft(u"taken2"_s);
    EXPECT_TRUE(p->handleError().isEmpty()) << "typing clears the error";
}

TEST_F(AccountDetailTest, TheReadingLanguageGoesToThePagesAccount) {
    auto p = page(second);
    run(p->setReadingLanguageTask(u"fr"_s));
    run(p->setReadingLanguageTask(std::nullopt));
    const auto patches = other.requestsTo("PATCH", u"/auth/me"_s);
    ASSERT_EQ(patches.size(), 2);
    EXPECT_EQ(patches[0].body, QByteArray(R"({"language":"fr"})"));
    // No language is sent as an explicit null. Leaving the key out would not tell the server to
    // clear the earlier choice.
    EXPECT_EQ(patches[1].body, QByteArray(R"({"language":null})"));
    EXPECT_TRUE(server.requestsTo("PATCH", u"/auth/me"_s).isEmpty());
}

TEST_F(AccountDetailTest, ThePermissionLoadSwitchesToThePagesAccountAndBack) {
    // One permission that is required but not granted, together with an address for signing in
    // again: enough for both the warning and the reauthorize entry.
    otherRoutes.setPermissions(boost::json::parse(R"({"permissions": [{"id": "repo", "name": "Repositories",
        "description": "Private code", "required": true, "granted": false}], "allRequiredGranted": false,
        "reauthUrl": "https://github.example/again"})"));
    auto p = page(second);
    ASSERT_TRUE(p->isGitHubAccount());
    // The request is made as the page's account, so the load makes that account active and puts
    // the earlier one back. Both the active account and the signed-in user must return, or the
    // rest of the app would mix two accounts.
    run(p->loadPermissions());
    EXPECT_EQ(other.requestsTo("GET", u"/auth/permissions"_s).size(), 1);
    EXPECT_EQ(config->activeAccountId(), first);
    EXPECT_EQ(auth->currentUser()->id, u"u1"_s);
    EXPECT_EQ(p->permissions().size(), 1);
    EXPECT_TRUE(p->showsReauthorize());
    EXPECT_TRUE(p->showsPermissionWarning());

    otherRoutes.setPermissions(boost::json::object{}, 500);
    // The failing load has switched accounts as well, so the way back must work after an error
    // too.
    run(p->loadPermissions());
    EXPECT_EQ(p->permissionError(), u"Invalid response from server"_s);
    EXPECT_EQ(p->permissions().size(), 1) << "a failure keeps what was loaded";
    EXPECT_TRUE(p->showsPermissionWarning());
    EXPECT_EQ(config->activeAccountId(), first);
}

TEST_F(AccountDetailTest, AProgramEndingWhileThePermissionsLoadTouchesNoServiceThatWent) {
    auto gate = other.gate();
    // The handler blocks until the gate opens, which holds the load at the point where the
    // accounts are switched. The gate is captured by value, so the handler keeps its own handle on
    // it.
    other.route("GET", u"/auth/permissions"_s, [gate](const tarvik::testing::Request&) {
        gate->wait();
        return tarvik::testing::Response::error(503, u"Gone"_s);
    });
    auto p = page(second);
    p->appear();
    // Goes on only when the request has reached the server, so the teardown below really meets a
    // call in progress.
    ASSERT_TRUE(gate->waitForWaiters());
    // The program's own order: the window's pages, the sign-in service, then the network client,
    // whose end finishes the call that is still waiting.
    p.reset();
    // The relay lets go of the sign-in service before that service is destroyed, so it does not
    // point at an object that is gone.
    relay.setTarget(nullptr);
    auth.reset();
    api.reset();
    // Lets the blocked handler return. By now the page and both services are gone, and the second
    // account is still active because the switch was never undone.
    gate->open();
    EXPECT_EQ(config->activeAccountId(), second) << "nothing was restored through a service that went";
}

TEST_F(AccountDetailTest, AFailedDeletionRestoresTheActiveAccountAndASuccessfulOneSignsOut) {
    auto p = page(second, true);
    p->appear();
    EXPECT_TRUE(p->showingDeleteConfirm()) << "opened from the delete entry";
    // The deletion fails first, so one page goes through both outcomes.
    otherRoutes.setDeleteStatus(500);
    // Confirmed while the permissions still load: the earlier account comes back once both ended.
    run(p->deleteAccountTask());
    EXPECT_EQ(p->deleteAccountError(), u"Deleting is not allowed right now"_s);
    // The load and the deletion each need the page's account to be active. If the first to end
    // restored the earlier account, the other would go on under the wrong one, so the check waits
    // for both.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !p->isLoadingPermissions(); }));
    EXPECT_EQ(config->activeAccountId(), first);
    EXPECT_EQ(auth->currentUser()->id, u"u1"_s);
    EXPECT_EQ(config->accounts().size(), 2u);

    otherRoutes.setDeleteStatus(204);
    int left = 0;
    QObject::connect(p.get(), &AccountDetailModel::leaveRequested, [&] { ++left; });
    // Success removes the account with its token, asks once to leave the page and clears the
    // earlier error.
    run(p->deleteAccountTask());
    EXPECT_TRUE(p->deleteAccountError().isEmpty());
    EXPECT_EQ(left, 1);
    ASSERT_EQ(config->accounts().size(), 1u);
    EXPECT_EQ(config->activeAccountId(), first) << "the first remaining account";
    EXPECT_FALSE(tokens.readToken(services::authkeys::tokenKey(second)).has_value());
}

TEST_F(AccountDetailTest, DeletingTheLastAccountClosesTheSheet) {
    // The page is made while both accounts exist. Removing the other one then leaves the page's
    // account as the last, so its deletion has nothing to go back to and closes the whole sheet.
    auto only = page(first);
    config->removeAccount(second);
    int closed = 0;
    QObject::connect(only.get(), &AccountDetailModel::closeSheetRequested, [&] { ++closed; });
    // A 200 counts as a successful deletion, just like the 204 in the test above.
    routes.setDeleteStatus(200);
    run(only->deleteAccountTask());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(config->accounts().empty());
}

TEST_F(AccountDetailTest, WebPagesOpenWithAHandoffNeverTheToken) {
    auto p = page(second);
    run(p->openWebPage(u"/account"_s, u"sign-in"_s));
    run(p->openWebPage(u"/auth/change-password"_s, QString()));
    ASSERT_EQ(opened.size(), 2u);
    // The address ends up in a browser, so it may carry the handoff code but not the token, under
    // any name.
    for (const QUrl& u : opened) {
        EXPECT_FALSE(u.toString().contains(u"tok-2"_s));
        EXPECT_TRUE(u.toString().startsWith(otherURL()));
        EXPECT_TRUE(QUrlQuery(u).hasQueryItem(u"handoff"_s));
        EXPECT_FALSE(QUrlQuery(u).hasQueryItem(u"token"_s));
    }
    EXPECT_EQ(opened[0].path(), u"/account"_s);
    EXPECT_EQ(opened[0].fragment(), u"sign-in"_s);
    EXPECT_EQ(opened[1].path(), u"/auth/change-password"_s);
    // The token is used once per page, in the header of the request for the code, and goes only to
    // the account's own server.
    EXPECT_EQ(other.requestsTo("POST", u"/auth/handoff"_s).front().header("Authorization"),
              QByteArray("Bearer tok-2"));
    EXPECT_EQ(config->activeAccountId(), first);
    EXPECT_FALSE(p->showsChangePassword()) << "a GitHub account has no password";
}

TEST_F(AccountDetailTest, TheCopyMarkShowsForTwoSecondsFromTheFirstCopy) {
    auto p = page(first);
    // Builds a copy of the signed-in user with a key added and sets it as the current user, since
    // the stored record has none.
    auth->setCurrentUser([&] {
        auto u = *auth->currentUser();
        u.apiKey = u"tk_live_abcdefghijkl1234"_s;
        return u;
    }());
    // The page is made again after the record changed, so the check does not depend on an open
    // page following the change.
    p = page(first);
    ASSERT_TRUE(p->hasAPIKey()) << "the active account's key comes from the signed-in record";
    EXPECT_FALSE(page(second)->hasAPIKey());
    p->copyAPIKey();
    EXPECT_EQ(copied, std::vector<QString>{u"tk_live_abcdefghijkl1234"_s});
    EXPECT_TRUE(p->apiKeyCopied());
    // The first copy is at 0 ms and the second at 1500. At 2100 the mark must be gone, though the
    // second copy is only 600 ms old: copying again does not extend the time.
    clock.advance(std::chrono::milliseconds(1500));
    p->copyAPIKey();
    clock.advance(std::chrono::milliseconds(600));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !p->apiKeyCopied(); }));
    // Now at 3600 ms, past the two seconds of the second copy as well, and the mark is still off.
    clock.advance(std::chrono::milliseconds(1500));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !p->apiKeyCopied(); }));
}

TEST_F(AccountDetailTest, APageWithoutACachedRecordShowsTheAccountHeader) {
    // Without the stored user record the page has only the account entry, so the title falls back
    // to its mail address.
    tokens.removeCachedUser(second);
    auto p = page(second);
    EXPECT_FALSE(p->hasUser());
    EXPECT_EQ(p->headerTitle(), u"u2@mail.example"_s);
    EXPECT_FALSE(p->isCloud());
    EXPECT_EQ(p->deleteFooter(), u"Permanently deletes your account on "_s + p->title() +
                                     u" and all associated data. This cannot be undone."_s);
}

} // namespace
} // namespace tarvik::settings::profile::testing
