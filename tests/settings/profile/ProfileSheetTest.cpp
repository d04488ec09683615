// The profile sheet: its sections by account count, row labels from the cached records, the
// appearance and signing out of all accounts.
#include "ProfileFixture.h"

#include "settings/profile/ProfileSheetModel.h"

#include <QAbstractItemModelTester>

namespace tarvik::settings::profile::testing {
namespace {

class ProfileSheetTest : public ProfileTest {};

// Runs each case in the same fixture, so every round has to clear what the one before it stored.
// The footer and the entry for signing out everywhere appear only from two accounts on.
TEST_F(ProfileSheetTest, SectionsFollowTheAccountCountAndTheActiveAccount) {
    struct Case {
        const char* name;
        int accounts;
        bool activeKnown;
        QString footer;
        bool deleteEntry;
        bool signOutAll;
    };
    const Case cases[] = {
        {"none", 0, false, {}, false, false},
        {"one, active", 1, true, {}, true, false},
        {"one, active id not stored", 1, false, {}, false, false},
        {"two", 2, true, u"Worlds from all servers appear in one list."_s, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // addAccount() appends to the stored list, so accounts of an earlier case would otherwise
        // be counted in the next one.
        for (const QString& key : shared.keys())
            shared.remove(key);
        std::vector<QString> ids;
        // The first account goes to the first server and the second to the other one, so the two
        // differ in address, user and token.
        for (int i = 0; i < c.accounts; ++i)
            ids.push_back(addAccount(i == 0 ? url() : otherURL(), i == 0 ? "u1" : "u2", i == 0 ? "t1" : "t2",
                                     userJSON(i == 0 ? "u1" : "u2")));
        start(c.activeKnown && !ids.empty() ? std::optional(ids.front()) : std::nullopt);
        // Written after start(), so the id that matches no account is what the sheet finds in the
        // settings.
        if (!c.activeKnown)
            shared.setText(services::ServerConfig::activeAccountKey, u"gone|x"_s);
        ProfileSheetModel sheet(services());
        // Fatal mode ends the run at once if the row model breaks Qt's rules for item models.
        QAbstractItemModelTester tester(sheet.accounts(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(sheet.accountCount(), c.accounts);
        EXPECT_EQ(sheet.accountsFooter(), c.footer);
        EXPECT_EQ(sheet.showsSignOutAll(), c.signOutAll);
        if (c.activeKnown || c.accounts == 0) {
            EXPECT_EQ(sheet.showsDelete(), c.deleteEntry);
        }
        // The next start() replaces config before it replaces auth, so the old service must be
        // gone first or it would refer to a destroyed configuration.
        auth.reset();
    }
}

// Checks AccountRow::of() directly, without servers or a started service. The cached record wins
// over the account's own fields, and within each the e-mail comes before the name or handle.
TEST_F(ProfileSheetTest, RowLabelsComeFromTheCachedRecordElseFromTheAccount) {
    // An empty server address marks the cloud account, which is labelled by a fixed name instead
    // of a host.
    services::ServerAccount cloud{QString(), u"u1"_s, u"cloudname"_s, u"cloud@mail.example"_s, std::nullopt};
    // No host can be taken from this address, so the row shows the text as it was stored.
    services::ServerAccount bare{u"not a url"_s, u"u2"_s, u"barename"_s, QString(), std::nullopt};
    model::User named;
    named.id = u"u3"_s;
    named.username = u"handle"_s;
    // The record has an empty name and no e-mail, which leaves the handle as the only thing to
    // show.
    named.name = QString();
    named.avatarUrl = u"https://pics.example/a.png"_s;
    model::User withMail = named;
    withMail.email = u"mail@mail.example"_s;
    // Only the scheme makes this picture unfit: the https one in `named` is kept, this one must
    // come out empty.
    withMail.avatarUrl = u"javascript:alert(1)"_s;

    struct Case {
        const char* name;
        services::ServerAccount account;
        std::optional<model::User> user;
        QString host;
        QString subtitle;
        bool fromRecord;
        bool isCloud;
        QString avatar;
    };
    services::ServerAccount self{u"https://tarvik.example.org:8443"_s, u"u3"_s, u"n"_s, u"e@x"_s,
                                 std::nullopt};
    const Case cases[] = {
        {"cloud without a record",
         cloud,
         std::nullopt,
         u"Tarvik Cloud"_s,
         u"cloud@mail.example"_s,
         false,
         true,
         {}},
        {"an address without a host, no e-mail",
         bare,
         std::nullopt,
         u"not a url"_s,
         u"barename"_s,
         false,
         false,
         {}},
        {"an empty name and no e-mail: the handle", self, named, u"tarvik.example.org"_s, u"handle"_s, true,
         false, u"https://pics.example/a.png"_s},
        {"the e-mail; a picture that is no web address is not loaded",
         self,
         withMail,
         u"tarvik.example.org"_s,
         u"mail@mail.example"_s,
         true,
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AccountRow row = AccountRow::of(c.account, c.user);
        EXPECT_EQ(row.host, c.host);
        EXPECT_EQ(row.subtitle, c.subtitle);
        // Tells whether the second line came from the cached record or from the account, which the
        // text alone would not show.
        EXPECT_EQ(row.subtitleFromRecord, c.fromRecord);
        EXPECT_EQ(row.isCloud, c.isCloud);
        EXPECT_EQ(row.avatarUrl, c.avatar);
    }
}

// The model's numbers map to stored words: 1 is "light" and 2 is "dark". Any text it does not know
// reads as 0, so a damaged setting still gives a usable choice.
TEST_F(ProfileSheetTest, TheAppearanceIsStoredInTheSharedFile) {
    start();
    ProfileSheetModel sheet(services());
    shared.setText(ProfileSheetModel::appearanceKey, u"sepia"_s);
    EXPECT_EQ(sheet.appearance(), 0) << "an unknown text reads as System";
    sheet.setAppearance(1);
    EXPECT_EQ(shared.text(ProfileSheetModel::appearanceKey), u"light"_s);
    sheet.setAppearance(2);
    EXPECT_EQ(shared.text(ProfileSheetModel::appearanceKey), u"dark"_s);
    EXPECT_EQ(sheet.appearance(), 2);
}

// The checks follow the call directly without waiting, so the local clearing must be complete when
// signOutAll() returns.
TEST_F(ProfileSheetTest, SignOutFromAllAccountsLeavesNoTokenUserOrRouteAndCloses) {
    const QString a = addAccount(url(), "u1", "t1", userJSON("u1"));
    const QString b = addAccount(otherURL(), "u2", "t2", userJSON("u2"));
    // A route is stored beforehand, so finding none at the end proves that it was removed.
    app.setText(services::authkeys::kNavigationRoute, u"{}"_s);
    start(a);
    ProfileSheetModel sheet(services());
    int closed = 0;
    QObject::connect(&sheet, &ProfileSheetModel::closeRequested, [&] { ++closed; });
    sheet.signOutAll();
    // One signal for the whole action, not one for each of the two accounts.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sheet.accountCount(), 0);
    EXPECT_TRUE(config->accounts().empty());
    // Both accounts are checked, because clearing only the active one would leave a token and a
    // user behind for the other.
    for (const QString& id : {a, b}) {
        EXPECT_FALSE(tokens.readToken(services::authkeys::tokenKey(id)).has_value());
        EXPECT_FALSE(tokens.loadCachedUser(id).has_value());
    }
    EXPECT_FALSE(app.text(services::authkeys::kNavigationRoute).has_value());
    EXPECT_FALSE(auth->currentUser().has_value());
}

} // namespace
} // namespace tarvik::settings::profile::testing
