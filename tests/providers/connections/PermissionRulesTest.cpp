// The permission list's rules: which sets are ticked, what comes with what, what the address asks.
#include "providers/connections/PermissionRules.h"

#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using namespace permissions;

QString q(const char* t) {
    return QString::fromUtf8(t);
}

// The defaults describe a plain set that brings nothing else and needs no admin, so each call
// spells out only what is special.
api::PermissionSet set(const char* id, const char* label, std::vector<QString> includes = {},
                       bool needsAdmin = false, std::optional<QString> approval = std::nullopt) {
    api::PermissionSet s;
    s.id = q(id);
    s.label = q(label);
    s.includes = std::move(includes);
    s.needsAdmin = needsAdmin;
    s.adminApprovalUrl = std::move(approval);
    return s;
}

// read ⊂ write ⊂ admin; mail stands alone.
api::ProviderPermissions offer(bool choosable) {
    api::ProviderPermissions p;
    p.choosable = choosable;
    // The order matters twice: results are listed in it, and the tests pick rows by index (0 read,
    // 2 admin, 3 mail). "admin" names both "write" and "read", so the whole chain is spelled out
    // in its own list.
    p.sets = {
        set("read", "Read files"), set("write", "Change files", {q("read")}),
        set("admin", "Manage the drive", {q("write"), q("read")}, true, q("https://admin.test/approve")),
        set("mail", "Send mail", {}, true, q("not a url"))};
    p.defaultSets = {q("write")};
    return p;
}

TEST(PermissionRulesTest, AccessSetIdsLeaveOutWhatAnotherTickedSetBrings) {
    // In the fourth case "admin" brings "read", so "read" is dropped, and the remaining two come
    // out as admin, mail although mail was listed first in the choice.
    struct Case {
        Chosen chosen;
        std::vector<QString> expected;
    } cases[] = {
        {{}, {}},
        {{q("read")}, {q("read")}},
        {{q("read"), q("write")}, {q("write")}},
        {{q("mail"), q("read"), q("admin")}, {q("admin"), q("mail")}}, // the offer's order
        {{q("ghost"), q("read")}, {q("read")}},                        // unknown ids never go out
    };
    const auto p = offer(true);
    for (const auto& c : cases)
        EXPECT_EQ(*accessSetIds(p, c.chosen), c.expected);
    // An offer that leaves no choice, or no offer at all, gives no value. That is different from
    // the empty list which a choosable offer gives when nothing is ticked.
    EXPECT_FALSE(accessSetIds(offer(false), {q("read")}));
    EXPECT_FALSE(accessSetIds(std::nullopt, {q("read")}));
}

TEST(PermissionRulesTest, RowsOfAChoosableOffer) {
    const auto p = offer(true);
    const Chosen chosen{q("write")};
    // "read" is not in the chosen ids, yet its row is ticked because the chosen "write" includes
    // it. The row names the set it comes with.
    const auto read = row(p, chosen, p.sets[0]);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->ticked);
    EXPECT_EQ(read->mark, q("checkmark.circle.fill"));
    EXPECT_EQ(read->comesWith, QString::fromUtf8("Comes with \u201CChange files\u201D"));
    const auto admin = row(p, chosen, p.sets[2]);
    EXPECT_FALSE(admin->ticked);
    EXPECT_EQ(admin->mark, q("circle"));
    EXPECT_TRUE(admin->needsAdmin);
    EXPECT_EQ(admin->approvalURL, q("https://admin.test/approve"));
    EXPECT_FALSE(row(p, chosen, p.sets[3])->approvalURL); // not a web address: no share control

    // A set that comes with a ticked one does not toggle on its own, even when itself chosen.
    EXPECT_EQ(toggled(p, {q("write"), q("read")}, q("read")), (Chosen{q("write"), q("read")}));
    // toggled() returns the new choice and leaves the one passed in as it was, so each line here
    // starts from a known state.
    EXPECT_EQ(toggled(p, chosen, q("write")), Chosen{});
    EXPECT_EQ(toggled(p, Chosen{}, q("mail")), Chosen{q("mail")});
    // Unticking the including set lets the included one fall back to its own state.
    EXPECT_FALSE(row(p, Chosen{}, p.sets[0])->ticked);
}

TEST(PermissionRulesTest, AFixedOfferShowsOnlyItsDefaultsAndWhatTheyBring) {
    const auto p = offer(false);
    EXPECT_EQ(title(p), q("Connecting lets Tarvik"));
    EXPECT_EQ(title(offer(true)), q("What may Tarvik do?"));
    std::vector<QString> shown;
    // The default is "write", which brings "read". "admin" and "mail" are in neither group, so
    // row() returns nothing for them, even though the caller passes "mail" as chosen.
    for (const auto& s : p.sets)
        if (const auto r = row(p, {q("mail")}, s)) {
            shown.push_back(r->id);
            EXPECT_EQ(r->mark, q("checkmark"));
        }
    EXPECT_EQ(shown, (std::vector<QString>{q("read"), q("write")})); // the caller's ticks do not count
    // In a fixed offer a toggle changes nothing.
    EXPECT_EQ(toggled(p, {}, q("read")), Chosen{});
}

TEST(PermissionRulesTest, AccountsLine) {
    auto p = offer(true);
    // The first account holds its sets in the reverse of the offer's order; the second holds an id
    // that the offer does not know.
    std::vector<api::ProviderPermissionsResponse::AccountPermissions> accounts{
        {q("a1"), q("ada@work"), {q("write"), q("read")}}, {q("a2"), q("home"), {q("gone")}}};
    // Labels follow the offer's order, not the order held: write, read becomes "Read files, Change
    // files".
    EXPECT_EQ(heldSummary(p, accounts[0].held), q("Read files, Change files"));
    EXPECT_EQ(
        accountsLine(p, accounts),
        QString::fromUtf8("ada@work: Read files, Change files \u00B7 home: nothing yet. Connect the same "
                          "account again to add what you tick."));
    // The hint about connecting again belongs only to an offer the user can choose from. The
    // unknown "gone" is skipped, which leaves "nothing yet".
    p.choosable = false;
    EXPECT_EQ(accountsLine(p, {accounts[1]}), q("home: nothing yet"));
    EXPECT_TRUE(accountsLine(p, {}).isEmpty());
    EXPECT_EQ(audienceDescription(q("mine")), q("Only your own jobs can use it."));
    // "other" is not a known audience and gets the text for the whole workspace.
    EXPECT_EQ(audienceDescription(q("other")), q("Every member of this workspace."));
}

} // namespace
} // namespace tarvik::providers::testing
