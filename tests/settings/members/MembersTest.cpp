// The members section's rules, and its actions against the fake server through the store.
#include "support/SettingsStage.h"

#include "settings/members/MemberRules.h"
#include "settings/members/MembersSectionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using model::MemberRole;
using tarvik::testing::waitUntil;

std::vector<QString> names(const std::vector<model::SceneMember>& list) {
    std::vector<QString> out;
    for (const auto& m : list)
        out.push_back(m.name);
    return out;
}

// Rank goes first: owner, admin, member, viewer. That is why "aaron" comes last although his name
// sorts first. The name decides only within a rank, here between Alice and bob.
TEST(MemberRulesTest, OrderIsRankThenNameWithoutCase) {
    std::vector<model::SceneMember> list{member("1", "s1", "u1", MemberRole::member, "bob"),
                                         member("2", "s1", "u2", MemberRole::admin, "Amy"),
                                         member("3", "s1", "u3", MemberRole::member, "Alice"),
                                         member("4", "s1", "u4", MemberRole::owner, "Zed"),
                                         member("5", "s1", "u5", MemberRole::viewer, "aaron")};
    members::sortMembers(list);
    EXPECT_EQ(names(list), (std::vector<QString>{q("Zed"), q("Amy"), q("Alice"), q("bob"), q("aaron")}));
}

TEST(MemberRulesTest, SoleOwnerCountsJoinedOwnersOnly) {
    const auto ada = member("1", "s1", "u1", MemberRole::owner, "Ada");
    const auto bo = member("2", "s1", "u2", MemberRole::owner, "Bo");
    // An owner with no user id who has not joined. He is not a sole owner himself, even when
    // listed beside Ada alone.
    const auto pendingOwner = member("3", "s1", nullptr, MemberRole::owner, "c@x.test", false, "c@x.test");
    EXPECT_TRUE(members::isSoleOwner(ada, {ada}));
    EXPECT_FALSE(members::isSoleOwner(ada, {ada, bo}));
    EXPECT_FALSE(members::isSoleOwner(pendingOwner, {ada}));
    const auto admin = member("4", "s1", "u4", MemberRole::admin, "Di");
    // Being alone in the list is not enough, the member must also be an owner.
    EXPECT_FALSE(members::isSoleOwner(admin, {admin}));

    // What each acting role may do to whom.
    struct Case {
        std::optional<MemberRole> acting;
        MemberRole target;
        bool sole;
        std::vector<MemberRole> roles;
        bool canRemove;
    } cases[] = {
        {std::nullopt, MemberRole::viewer, false, {}, false},
        {MemberRole::member, MemberRole::viewer, false, {}, false},
        {MemberRole::admin,
         MemberRole::member,
         false,
         {MemberRole::viewer, MemberRole::member, MemberRole::admin},
         true},
        {MemberRole::admin, MemberRole::owner, false, {}, false},
        {MemberRole::owner, MemberRole::owner, true, {}, false},
        {MemberRole::owner,
         MemberRole::owner,
         false,
         {MemberRole::viewer, MemberRole::member, MemberRole::admin, MemberRole::owner},
         true},
    };
    // The sole flag is passed in, not worked out by roleChanges, so the last two cases differ in
    // nothing else: a sole owner can be neither changed nor removed, while one of several can get
    // any of the four roles or be removed. An admin can hand out roles up to admin but cannot
    // touch an owner.
    for (const auto& c : cases) {
        auto m = member("9", "s1", "u9", c.target, "Eve");
        const auto changes = m.roleChanges(c.acting, c.sole);
        EXPECT_EQ(changes.roles, c.roles) << static_cast<int>(c.target);
        EXPECT_EQ(changes.canRemove, c.canRemove) << static_cast<int>(c.target);
    }
}

// The comparison goes by user id. Ada's two records have different member ids and different roles,
// yet the shared "u1" makes her no guest. An invitation that is still pending is no guest either,
// though its user id is missing from the world's list.
TEST(MemberRulesTest, GuestsAreSceneMembersTheWorldDoesNotHold) {
    const auto ada = member("1", "s1", "u1", MemberRole::member, "Ada");
    const auto worldAda = member("w1", "w1", "u1", MemberRole::owner, "Ada");
    const auto worldBo = member("w2", "w1", "u2", MemberRole::member, "Bo");
    const auto invite = member("p", "s1", nullptr, MemberRole::member, "x@x.test", false, "x@x.test");
    EXPECT_FALSE(members::isGuest(ada, true, {worldAda}));
    EXPECT_TRUE(members::isGuest(ada, true, {worldBo}));
    EXPECT_FALSE(members::isGuest(ada, true, {}));         // the world's members are not held yet
    EXPECT_FALSE(members::isGuest(ada, false, {worldBo})); // a world has no guests
    EXPECT_FALSE(members::isGuest(invite, true, {worldBo}));
    // Someone added from GitHub holds no user id yet; the world's pending invitation holds none
    // either, and the two empty ids are not the same person.
    const auto fromGitHub = member("g", "s1", nullptr, MemberRole::member, "octo");
    const auto worldInvite = member("wp", "w1", nullptr, MemberRole::member, "y@y.test", false, "y@y.test");
    EXPECT_TRUE(members::isGuest(fromGitHub, true, {worldAda, worldInvite}));
}

// The text is put together from two independent parts. The first tells who can open a scene and is
// left out for a world; the second tells those below admin, or without a role, what they cannot
// do. A viewer in a visible scene gets both with a space between, and an admin of a world gets
// neither, so the text is empty.
TEST(MemberRulesTest, AccessTextByPlaceVisibilityAndRole) {
    const QString world =
        q("Everyone in the world holds their world role here. A role given here can raise it, "
          "never lower it.");
    const QString listed = q("Only the people listed here can open this scene.");
    const QString bar = q("Only admins and owners can invite people or change roles.");
    struct Case {
        bool scene;
        bool visible;
        std::optional<MemberRole> role;
        QString text;
    } cases[] = {
        {false, true, MemberRole::admin, QString()},
        {false, true, MemberRole::owner, QString()},
        {false, true, MemberRole::member, bar},
        {false, true, std::nullopt, bar},
        {true, true, MemberRole::viewer, world + u' ' + bar},
        {true, false, MemberRole::admin, listed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(members::accessText(c.scene, c.visible, c.role), c.text) << c.scene << c.visible;
}

// The wording depends on two things: whether the target has joined, which turns a removal into a
// withdrawn invite, and whether the place is a world or a scene, since leaving a world also costs
// access to the scenes open to it.
TEST(MemberRulesTest, ConfirmationAndNoticeTexts) {
    const auto ada = member("1", "w1", "u1", MemberRole::admin, "Ada Lovelace");
    const auto invite = member("p", "s1", nullptr, MemberRole::member, "Carl", false);
    auto world = members::removeConfirmation(ada, q("World"));
    EXPECT_EQ(world.title, q("Remove Ada Lovelace?"));
    // Only the start is compared, so the message for a world may go on after this sentence.
    EXPECT_TRUE(world.message.startsWith(q("They lose access to this world and every scene open to it.")));
    EXPECT_EQ(members::removeConfirmation(ada, q("Scene")).message, q("They lose their role in this scene."));
    const auto withdraw = members::removeConfirmation(invite, q("Scene"));
    EXPECT_EQ(withdraw.title, q("Withdraw the invite to Carl?"));
    EXPECT_EQ(withdraw.button, q("Withdraw Invite"));
    EXPECT_EQ(members::blockConfirmation(ada, q("Scene")).message,
              q("They're removed from this scene and can't rejoin through an invite link."));
    EXPECT_EQ(members::removeFailureTitle(invite), q("Couldn't withdraw the invite"));
    EXPECT_EQ(members::removeFailureTitle(ada), q("Couldn't remove Ada Lovelace"));
    EXPECT_EQ(members::blockFailureTitle(ada), q("Couldn't block Ada Lovelace"));
    EXPECT_EQ(members::addToWorldFailureTitle(ada), q("Couldn't add Ada Lovelace to the world"));
}

class MembersSectionTest : public ::testing::Test {
  protected:
    SettingsStage stage;

    // Changes the store and then announces it. The tests read the rows straight after this call
    // without running the event loop, so the section has to follow the store before put returns.
    void put(const model::SceneMember& m) {
        stage.store.upsertMember(m);
        stage.store.bumpRevision();
    }
    // Reads one role from each row, top to bottom. Values are turned into strings, so a boolean
    // role comes out as "true" or "false" and can be compared as a list like the names.
    static QStringList column(const MemberListModel& list, int role) {
        QStringList out;
        for (int i = 0; i < list.rowCount(); ++i)
            out << list.data(list.index(i), role).toString();
        return out;
    }
};

TEST_F(MembersSectionTest, RowsFollowTheStoreWithRowLevelChanges) {
    stage.hold(MemberRole::owner);
    MembersSectionModel section(stage.services());
    // Declared after the section so that it is destroyed first, as it watches a model the section
    // hands out.
    QAbstractItemModelTester tester(section.joined(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    section.setScene(stage.scene);
    put(member("m1", "s1", "u1", MemberRole::owner, "Ada"));
    put(member("m2", "s1", "u2", MemberRole::member, "Bo"));
    put(member("m3", "s1", "u3", MemberRole::member, "Cy"));
    put(member("p1", "s1", nullptr, MemberRole::viewer, "d@x.test", false, "d@x.test"));
    // One store list feeds two models. Joined members go to joined() in rank and name order, and
    // the pending p1 goes to invited().
    EXPECT_EQ(column(*section.joined(), MemberListModel::NameRole),
              (QStringList{q("Ada"), q("Bo"), q("Cy")}));
    EXPECT_EQ(column(*section.invited(), MemberListModel::TitleRole), (QStringList{q("d@x.test")}));
    // The sole owner offers nothing; the others all four roles.
    EXPECT_FALSE(section.joined()->data(section.joined()->index(0), MemberListModel::HasMenuRole).toBool());
    EXPECT_EQ(
        section.joined()->data(section.joined()->index(1), MemberListModel::RolesRole).toStringList().size(),
        4);

    // Cy becoming an admin moves one row and resets nothing.
    QSignalSpy resets(section.joined(), &QAbstractItemModel::modelReset);
    QSignalSpy moves(section.joined(), &QAbstractItemModel::rowsMoved);
    // The same id with another role updates the member already held. Cy now outranks Bo and goes
    // from row 2 to row 1. The spies were made after the first rows came in, so they count this
    // change alone.
    put(member("m3", "s1", "u3", MemberRole::admin, "Cy"));
    EXPECT_EQ(column(*section.joined(), MemberListModel::NameRole),
              (QStringList{q("Ada"), q("Cy"), q("Bo")}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(moves.count(), 1);
}

TEST_F(MembersSectionTest, GuestsAndTheAddToWorldActionNeedTheWorldsMembersAndAnAdmin) {
    // The second role is the one held in the world, the first the one held in the scene. Owning
    // the scene is not enough to add people to the world.
    stage.hold(MemberRole::owner, MemberRole::member);
    MembersSectionModel section(stage.services());
    section.setScene(stage.scene);
    put(member("m1", "s1", "u1", MemberRole::owner, "Ada"));
    put(member("m2", "s1", "u2", MemberRole::member, "Bo"));
    // No member of the world is in the store yet, so nobody can be called a guest. Once w1 arrives
    // with user u1, Ada is known to the world and Bo becomes the guest.
    EXPECT_EQ(column(*section.joined(), MemberListModel::GuestRole), (QStringList{q("false"), q("false")}));
    put(member("w1", "w1", "u1", MemberRole::owner, "Ada"));
    EXPECT_EQ(column(*section.joined(), MemberListModel::GuestRole), (QStringList{q("false"), q("true")}));
    // A member of the world cannot manage it: no add-to-world.
    EXPECT_FALSE(section.canManageWorld());
    EXPECT_EQ(column(*section.joined(), MemberListModel::CanAddToWorldRole),
              (QStringList{q("false"), q("false")}));
}

TEST_F(MembersSectionTest, AFailedRoleChangeRollsBackWithANotice) {
    stage.hold(MemberRole::owner);
    stage.server.respond("PUT", q("/api/scenes/:id/members/:member"),
                         Response::error(403, q("Not allowed here")));
    MembersSectionModel section(stage.services());
    section.setScene(stage.scene);
    put(member("m1", "s1", "u1", MemberRole::owner, "Ada"));
    put(member("m2", "s1", "u2", MemberRole::member, "Bo"));
    // Made before the first call, so an ended signal from the change that does nothing would be
    // counted too and would end the wait below too early.
    QSignalSpy ended(&section, &MembersSectionModel::actionEnded);
    section.changeRole(q("m2"), q("member")); // the current role: nothing is sent
    section.changeRole(q("m2"), q("admin"));
    // Shown at once, before the server answers.
    EXPECT_EQ(section.joined()->data(section.joined()->index(1), MemberListModel::RoleRole).toString(),
              q("admin"));
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    // Two calls were made but one request is expected, which shows that setting the current role
    // stops before the server.
    EXPECT_EQ(stage.server.requestsTo("PUT", q("/api/scenes/:id/members/:member")).size(), 1);
    // The failure restores the role held before the change, and the rows show it again without a
    // reload. The notice takes its title from the section and its message from the server.
    EXPECT_EQ(column(*section.joined(), MemberListModel::RoleRole), (QStringList{q("owner"), q("member")}));
    EXPECT_EQ(section.noticeTitle(), q("Couldn't change the role"));
    EXPECT_EQ(section.noticeMessage(), q("Not allowed here"));
    section.dismissNotice();
    EXPECT_FALSE(section.hasNotice());
}

TEST_F(MembersSectionTest, ResendNamesTheAddressOrTheName) {
    stage.hold(MemberRole::admin);
    stage.server.respond("POST", q("/api/scenes/:id/members/:member/resend"), Response::json(json::object{}));
    MembersSectionModel section(stage.services());
    section.setScene(stage.scene);
    // This invitation has a name but no address, so the notice has to fall back on the name.
    put(member("p1", "s1", nullptr, MemberRole::viewer, "Carl", false));
    QSignalSpy ended(&section, &MembersSectionModel::actionEnded);
    section.resend(q("p1"));
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    // A notice also reports success, so a notice being shown does not by itself mean that an
    // action failed.
    EXPECT_EQ(section.noticeTitle(), q("Invite resent"));
    EXPECT_EQ(section.noticeMessage(), q("Sent again to Carl."));
    const auto sent = stage.server.requestsTo("POST", q("/api/scenes/:id/members/:member/resend"));
    ASSERT_EQ(sent.size(), 1);
    // The request names the invitation by its member id. There is no user id to use, since nobody
    // has joined yet.
    EXPECT_EQ(sent.front().param(q("member")), q("p1"));
}

TEST_F(MembersSectionTest, NobodyBelowAdminCanChangeOrInvite) {
    stage.hold(MemberRole::member);
    MembersSectionModel section(stage.services());
    section.setScene(stage.scene);
    put(member("m1", "s1", "u1", MemberRole::owner, "Ada"));
    put(member("m2", "s1", "u2", MemberRole::viewer, "Bo"));
    EXPECT_FALSE(section.canInvite());
    EXPECT_EQ(column(*section.joined(), MemberListModel::HasMenuRole), (QStringList{q("false"), q("false")}));
    // The calls go straight to the section, past the menu that is not offered. The section has to
    // refuse them itself and cannot rely on the rows hiding the actions.
    section.remove(q("m2"));
    section.changeRole(q("m2"), q("admin"));
    // A refusal leaves no signal to wait for. Moving the fake clock on and running the event loop
    // gives a delayed or queued request its chance to go out before the check.
    stage.clock.advance(std::chrono::seconds(1));
    QCoreApplication::processEvents();
    // The list is not filtered by method or path, so a request of any kind would fail the test.
    EXPECT_TRUE(stage.server.requests().isEmpty());
}

TEST_F(MembersSectionTest, TheRolesGuideOpensOnlyAnHttpsAddress) {
    auto services = stage.services();
    MembersSectionModel section(services);
    section.openRolesGuide();
    // stage.opened collects the addresses the section asks to open, so the test can look at them.
    ASSERT_EQ(stage.opened.size(), 1u);
    EXPECT_EQ(stage.opened.front().path(), q("/concepts/roles"));
    services.rolesGuide = QUrl(q("http://docs.tarvik.test/concepts/roles"));
    // A second section is built from the edited services, and the count staying at 1 shows that
    // the plain http address was dropped without being opened.
    MembersSectionModel plain(services);
    plain.openRolesGuide();
    EXPECT_EQ(stage.opened.size(), 1u);
}

} // namespace
} // namespace tarvik::settings::testing
