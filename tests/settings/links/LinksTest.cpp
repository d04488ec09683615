// The invite links page against the fake server.
#include "support/SettingsStage.h"

#include "settings/links/InviteLinkTexts.h"
#include "settings/links/InviteLinksModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using tarvik::testing::waitUntil;

// Checks the invite links page, from its texts to its changes on the server. Two small builders
// make links, one as the API type for the text functions and one as JSON for the fake server. The
// page model needs its place and permission before appear(), which loads the links and the join
// requests. A change then marks the page busy, sends its request, and on success reloads the lists
// before it reports its end.
api::InviteLink link(const char* id, const char* status, const char* role = "member") {
    api::InviteLink l;
    l.id = q(id);
    l.url = q("https://tarvik.test/join/") + q(id);
    l.role = q(role);
    l.status = q(status);
    l.createdAt = q("2026-12-01T09:00:00Z");
    return l;
}

// Leaves out the largest number of uses and the end date, so these links have neither limit.
json::object linkJSON(const char* id, const char* status, bool approval = true) {
    return {{"id", id},         {"url", std::string("https://tarvik.test/join/") + id},
            {"role", "member"}, {"requiresApproval", approval},
            {"uses", 3},        {"createdAt", "2026-12-01T09:00:00Z"},
            {"status", status}};
}

TEST(InviteLinkTextsTest, TheFirstOpenLinkAndWhyThereIsNone) {
    // The first open link in list order wins, so b is taken and c is not.
    EXPECT_EQ(links::currentLink({link("a", "expired"), link("b", "open"), link("c", "open")})->id, q("b"));
    // The status must match exactly: neither a capital letter nor a similar word counts as open.
    EXPECT_EQ(links::currentLink({link("a", "Open"), link("b", "active")}), nullptr);
    struct Case {
        std::vector<api::InviteLink> links;
        const char* reason;
    } cases[] = {
        {{}, "Make one, then post it in a chat."},
        {{link("a", "expired"), link("b", "full")},
         "The last link expired. Make a new one to invite more people."},
        {{link("a", "full")}, "The last link was used as often as it allows. Make a new one."},
        {{link("a", "revoked"), link("b", "expired")},
         "The last link was turned off. Make a new one to invite more people."},
        {{link("a", "Expired")}, "The last link was turned off. Make a new one to invite more people."},
    };
    // In these cases the first link decides: expired before full reads as expired, and revoked
    // before expired reads as turned off. A status that isn't known, such as Expired with a
    // capital, also reads as turned off.
    for (const auto& c : cases)
        EXPECT_EQ(links::noLinkReason(c.links), q(c.reason)) << c.reason;
}

TEST(InviteLinkTextsTest, DetailsAndRequestLines) {
    // A fixed locale keeps month names and number forms the same on every machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    auto l = link("a", "open", "viewer");
    l.uses = 3;
    EXPECT_EQ(links::linkDetails(l, english), q("Joins as viewer · 3 used · no end date"));
    // A link never promises more than member here, so admin is shown as member. With a limit of 10
    // the count changes from "3 used" to "3 of 10 used".
    l.role = q("admin");
    l.maxUses = 10;
    // Carries fractions of a second, unlike the other dates, and must be read all the same.
    l.expiresAt = q("2027-03-07T12:00:00.123Z");
    EXPECT_EQ(links::linkDetails(l, english), q("Joins as member · 3 of 10 used · until 7 Mar"));
    // A date that can't be read counts as no end date and doesn't spoil the rest of the line.
    l.expiresAt = q("next spring");
    EXPECT_TRUE(links::linkDetails(l, english).endsWith(q("no end date")));

    api::JoinRequest r;
    r.name = q("Alan Turing");
    // With no address and no readable date both halves drop out, and the separator must go with
    // them.
    r.requestedAt = q("not a date");
    // The present is passed in, so the age is fixed: from 14:20 to 16:20 is 2 hours.
    const auto now = *links::parseDate(q("2026-12-16T16:20:00Z"));
    EXPECT_EQ(links::requestLine(r, now, english), QString());
    r.email = q("alan@tarvik.test");
    r.requestedAt = q("2026-12-16T14:20:00Z");
    EXPECT_EQ(links::requestLine(r, now, english), q("alan@tarvik.test · asked 2 hours ago"));
}

// The page is declared after the stage it takes its services from, so it is destroyed first.
class InviteLinksTest : public ::testing::Test {
  protected:
    SettingsStage stage;
    std::unique_ptr<InviteLinksModel> page;

    // Sets the place and the permission before appear(), because that call decides whether to
    // load. Without permission no load ends, so waiting for one would only run into the time
    // limit.
    InviteLinksModel& open(bool allowed = true) {
        page = std::make_unique<InviteLinksModel>(stage.services());
        page->setPlace(q("s1"), false);
        page->setAllowed(allowed);
        QSignalSpy loaded(page.get(), &InviteLinksModel::loadEnded);
        page->appear();
        if (allowed) {
            EXPECT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
        }
        return *page;
    }
};

TEST_F(InviteLinksTest, NothingLoadsOrShowsBelowAdmin) {
    auto& p = open(false);
    // Gives an unwanted request 100 ms to turn up. The result is not used, since the next line
    // rules out requests of every kind.
    stage.server.waitForRequests("GET", q("/api/scenes/:id/invite-links"), 1, std::chrono::milliseconds(100));
    EXPECT_TRUE(stage.server.requests().isEmpty());
    EXPECT_FALSE(p.shown());
    // Without permission the call does nothing, which shows in the page not even becoming busy.
    p.makeLink();
    EXPECT_TRUE(p.busy().isEmpty());
}

TEST_F(InviteLinksTest, EitherListFailingHidesThePage) {
    stage.server.respond("GET", q("/api/scenes/:id/invite-links"),
                         Response::json(json::object{{"links", json::array{linkJSON("l1", "open")}}}));
    auto& p = open();
    EXPECT_TRUE(p.shown());
    EXPECT_EQ(p.linkAddress(), q("tarvik.test/join/l1"));

    stage.server.respond("GET", q("/api/scenes/:id/join-requests"), Response::error(500, q("down")));
    QSignalSpy loaded(&p, &InviteLinksModel::loadEnded);
    // Leaving and coming back makes the page load again. The spy is new, so its count of 1 belongs
    // to this second load.
    p.disappear();
    p.appear();
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_FALSE(p.shown());
    EXPECT_TRUE(p.hasLink()); // the lists loaded before are kept, only hidden
}

TEST_F(InviteLinksTest, AChangeIsBusyUntilTheReloadAndAFailureShowsItsText) {
    auto gate = stage.server.gate();
    // The handlers run while the test goes on, one of them blocked at the gate, so the counter is
    // shared between threads and must be atomic.
    std::atomic<int> created{0};
    stage.server.route("POST", q("/api/scenes/:id/invite-links"), [gate, &created](const Request&) {
        gate->wait();
        ++created;
        return Response::json(201, json::object{{"link", linkJSON("l2", "open")}});
    });
    // The answer changes only after a link was made, so the page can show l2 only if it asks again
    // after its POST.
    stage.server.route("GET", q("/api/scenes/:id/invite-links"), [&created](const Request&) {
        return Response::json(json::object{{"links", created > 0 ? json::array{linkJSON("l2", "open")}
                                                                 : json::array{linkJSON("l1", "expired")}}});
    });
    auto& p = open();
    EXPECT_FALSE(p.hasLink());
    EXPECT_EQ(p.noLinkReason(), q("The last link expired. Make a new one to invite more people."));
    QSignalSpy ended(&p, &InviteLinksModel::changeEnded);
    p.makeLink();
    // Busy is set within the call itself, before the server has answered, so turnOff() right after
    // it finds a change under way.
    EXPECT_EQ(p.busy(), q("new"));
    p.turnOff(); // one change at a time
    ASSERT_TRUE(gate->waitForWaiters(1));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    // When the change is reported as ended, the reload is over too: the new link is there, and two
    // GET requests were made, one for opening and one for the reload.
    EXPECT_TRUE(p.busy().isEmpty());
    EXPECT_TRUE(p.hasLink());
    EXPECT_EQ(stage.server.requestsTo("GET", q("/api/scenes/:id/invite-links")).size(), 2);
    // The turnOff() made while busy was dropped and not kept for later.
    EXPECT_TRUE(stage.server.requestsTo("DELETE", q("/api/scenes/:id/invite-links/:link")).isEmpty());

    stage.server.respond("PATCH", q("/api/scenes/:id/invite-links/:link"),
                         Response::error(403, q("Admins only")));
    p.setApproval(false);
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 2; }));
    // The page shows the server's own message.
    EXPECT_EQ(p.error(), q("Admins only"));
    EXPECT_TRUE(p.requiresApproval()); // the switch shows the server's value
    const auto patch = stage.server.requestsTo("PATCH", q("/api/scenes/:id/invite-links/:link"));
    ASSERT_EQ(patch.size(), 1);
    // The change goes to l2, the link that came with the reload, not to the expired l1.
    EXPECT_EQ(patch.front().param(q("link")), q("l2"));
    // Only the changed field is sent, and its name is written with an underscore, unlike
    // requiresApproval in the answers.
    EXPECT_EQ(patch.front().body, QByteArray(R"({"requires_approval":false})"));
}

TEST_F(InviteLinksTest, LettingInAnswersTheRequestAndCopyingMarksForAWhile) {
    stage.server.respond("GET", q("/api/scenes/:id/invite-links"),
                         Response::json(json::object{{"links", json::array{linkJSON("l1", "open")}}}));
    stage.server.respond(
        "GET", q("/api/scenes/:id/join-requests"),
        Response::json(json::object{{"waiting", json::array{{{"id", "jr1"},
                                                             {"userId", "u9"},
                                                             {"name", "Alan"},
                                                             {"role", "member"},
                                                             {"requestedAt", "2026-12-16T14:20:00Z"}}}}}));
    stage.server.respond("POST", q("/api/scenes/:id/join-requests/:request/approve"),
                         Response::json(json::object{}));
    auto& p = open();
    ASSERT_EQ(p.waiting().size(), 1);
    QSignalSpy ended(&p, &InviteLinksModel::changeEnded);
    p.letIn(q("jr1"));
    // Busy holds the id of the request being answered, where making a link gives "new".
    EXPECT_EQ(p.busy(), q("jr1"));
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    EXPECT_EQ(stage.server.requestsTo("POST", q("/api/scenes/:id/join-requests/:request/approve")).size(), 1);

    p.copyLink();
    ASSERT_EQ(stage.copied.size(), 1u);
    EXPECT_EQ(stage.copied.front(), q("https://tarvik.test/join/l1"));
    EXPECT_TRUE(p.copied());
    // The mark lasts 1600 ms. The second copy comes at 1000 and the check at 1601, only 601 ms
    // later, so copying again does not prolong the mark.
    stage.clock.advance(std::chrono::milliseconds(1000));
    p.copyLink();
    stage.clock.advance(std::chrono::milliseconds(601));
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.copied()); // 1.6 seconds after the first copy
}

} // namespace
} // namespace tarvik::settings::testing
