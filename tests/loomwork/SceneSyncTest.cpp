#include "SceneFixture.h"
#include "SceneSyncHarness.h"

#include "loomwork/SceneSync.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace tarvik::loomwork::testing {
namespace {

using Decision = SceneSync::LoadDecision;

std::optional<QString> none() {
    return std::nullopt;
}

// Lets queued reloads and everything they start run.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TEST(SceneSyncTest, BeginAdmitsOneLoadAndFoldsRequestsIntoOneReload) {
    SceneSync gate;
    const Decision first = gate.begin(q("s"));
    EXPECT_TRUE(first.isProceed());
    EXPECT_EQ(first.since, none());
    EXPECT_EQ(first.etag, none());
    EXPECT_TRUE(gate.isInFlight(q("s")));

    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(gate.begin(q("s")).isProceed());
    }
    // Another scene is not held up.
    EXPECT_TRUE(gate.begin(q("other")).isProceed());

    EXPECT_TRUE(gate.finish(q("s"), none(), none()));
    EXPECT_FALSE(gate.isInFlight(q("s")));
    // Nothing asked for since: no reload, also for a finish that no begin preceded.
    EXPECT_FALSE(gate.finish(q("s"), none(), none()));
    EXPECT_FALSE(gate.finish(q("never"), none(), none()));
    EXPECT_TRUE(gate.isInFlight(q("other")));
}

TEST(SceneSyncTest, HeadsAndTagsLiveApartFromTheLoadMarks) {
    SceneSync gate;
    gate.begin(q("s"));
    gate.finish(q("s"), q("h1"), q("e1"));

    // A head without a tag replaces the head and keeps the tag.
    gate.begin(q("s"));
    gate.finish(q("s"), q("h2"), none());
    Decision next = gate.begin(q("s"));
    EXPECT_EQ(next.since, q("h2"));
    EXPECT_EQ(next.etag, q("e1"));

    // Forgetting drops head and tag but leaves the load in flight.
    gate.forget(q("s"));
    EXPECT_TRUE(gate.isInFlight(q("s")));
    EXPECT_EQ(gate.head(q("s")), none());
    gate.finish(q("s"), none(), none());
    next = gate.begin(q("s"));
    EXPECT_EQ(next.since, none());
    EXPECT_EQ(next.etag, none());
    gate.finish(q("s"), none(), q("e3"));

    // Seeding replaces the heads it names and keeps the others; a tag may be held without a head.
    gate.seedHeads({{q("a"), q("ha")}, {q("b"), q("hb")}});
    gate.seedHeads({{q("b"), q("hb2")}});
    EXPECT_EQ(gate.heads(), (QHash<QString, QString>{{q("a"), q("ha")}, {q("b"), q("hb2")}}));
    next = gate.begin(q("s"));
    EXPECT_EQ(next.since, none());
    EXPECT_EQ(next.etag, q("e3"));

    // Reset forgets everything, marks included.
    gate.begin(q("s"));
    gate.reset();
    EXPECT_TRUE(gate.heads().isEmpty());
    EXPECT_FALSE(gate.isInFlight(q("s")));
    next = gate.begin(q("s"));
    EXPECT_TRUE(next.isProceed());
    EXPECT_EQ(next.etag, none());
}

TEST(SceneSyncTest, GuardEndsItsOwnAdmissionExactlyOnce) {
    SceneSync gate;
    QStringList due;
    QObject::connect(&gate, &SceneSync::reloadDue, &gate, [&due](const QString& id) { due.append(id); });
    {
        const Decision d = gate.begin(q("s"));
        SceneSync::LoadGuard guard(gate, q("s"), d);
        EXPECT_TRUE(guard.isOpen());
        gate.begin(q("s")); // asks for a reload
        SceneSync::LoadGuard moved(std::move(guard));
        EXPECT_FALSE(guard.isOpen());
    } // going away open: ended without head or tag; the reload asked for is announced, later
    EXPECT_TRUE(due.isEmpty());
    settle();
    EXPECT_EQ(due, QStringList{q("s")});
    EXPECT_FALSE(gate.isInFlight(q("s")));
    // The dropped reload left no pending mark behind.
    Decision d = gate.begin(q("s"));
    SceneSync::LoadGuard guard(gate, q("s"), d);
    EXPECT_FALSE(guard.finish(q("h"), q("e")));
    EXPECT_FALSE(guard.isOpen());
    // Finishing twice changes nothing the second time.
    EXPECT_FALSE(guard.finish(q("other"), none()));
    EXPECT_EQ(gate.head(q("s")), q("h"));

    // A skip gives a guard with nothing to end: the load in flight stays in flight.
    d = gate.begin(q("s"));
    const Decision skip = gate.begin(q("s"));
    { SceneSync::LoadGuard nothing(gate, q("s"), skip); }
    EXPECT_TRUE(gate.isInFlight(q("s")));

    // A guard whose load was ended by a plain finish leaves a later load alone.
    {
        SceneSync::LoadGuard stale(gate, q("s"), d);
        EXPECT_TRUE(gate.finish(q("s"), none(), none()));
        gate.begin(q("s"));
    }
    EXPECT_TRUE(gate.isInFlight(q("s")));
}

// Whole loads driven on the event loop: request, answer the fetches in a scripted order, and
// look at what was fetched from which head and tag.
struct Step {
    enum class Op { request, answer, cancelAll, reset, forget };
    Op op;
    const char* scene = "s";
    std::size_t fetch = 0;
    Reply reply{};
};

Step request(const char* scene = "s") {
    return {Step::Op::request, scene, 0, {}};
}
Step answer(std::size_t fetch, Reply reply) {
    return {Step::Op::answer, "s", fetch, std::move(reply)};
}
Step cancelAll() {
    return {Step::Op::cancelAll, "s", 0, {}};
}
Step reset() {
    return {Step::Op::reset, "s", 0, {}};
}
Step forget(const char* scene = "s") {
    return {Step::Op::forget, scene, 0, {}};
}

Reply snapshot(const char* head, const char* etag = nullptr) {
    return {Reply::Kind::snapshot, q(head), etag ? std::optional<QString>(q(etag)) : std::nullopt};
}
Reply notModified() {
    return {Reply::Kind::notModified, {}, {}};
}
Reply failure() {
    return {Reply::Kind::failure, {}, {}};
}
Reply cancelled() {
    return {Reply::Kind::cancelled, {}, {}};
}
Reply thrown() {
    return {Reply::Kind::thrown, {}, {}};
}

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    QStringList fetches;          // every fetch, in the order sent
    std::size_t stillRunning = 0; // fetches left unanswered at the end
    bool inFlightAfter = false;   // whether "s" is still in flight at the end
    QStringList then = {};        // fetches a further request of "s" adds ("" for none)
    int errors = 0;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneLoadSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SceneLoadSequenceTest, Runs) {
    const auto& c = GetParam();
    SceneSync gate;
    ScriptedServer server;
    GatedLoader loader(gate, server);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        switch (step.op) {
        case Step::Op::request:
            loader.request(q(step.scene));
            break;
        case Step::Op::answer:
            ASSERT_TRUE(server.answer(step.fetch, step.reply)) << "step " << i << ": no fetch " << step.fetch;
            break;
        case Step::Op::cancelAll:
            loader.cancelAll();
            break;
        case Step::Op::reset:
            gate.reset();
            break;
        case Step::Op::forget:
            gate.forget(q(step.scene));
            break;
        }
        settle();
    }
    EXPECT_EQ(server.fetches, c.fetches);
    EXPECT_EQ(server.unanswered(), c.stillRunning);
    EXPECT_EQ(gate.isInFlight(q("s")), c.inFlightAfter);
    EXPECT_EQ(loader.errors, c.errors);

    if (!c.inFlightAfter) {
        const auto before = server.fetches.size();
        loader.request(q("s"));
        settle();
        EXPECT_EQ(server.fetches.mid(before), c.then) << "a later load is not admitted as expected";
    }
    server.cancelUnanswered();
    settle();
}

INSTANTIATE_TEST_SUITE_P(
    SceneSync, SceneLoadSequenceTest,
    ::testing::Values(
        SequenceCase{"FirstLoadAsksForTheWholeScene",
                     {request(), answer(0, snapshot("h1", "e1"))},
                     {q("s - -")},
                     0,
                     false,
                     {q("s h1 e1")}},
        SequenceCase{"RequestDuringLoadBecomesOneReloadFromNewHead",
                     {request(), request(), answer(0, snapshot("h1", "e1")), answer(1, notModified())},
                     {q("s - -"), q("s h1 e1")},
                     0,
                     false,
                     {q("s h1 e1")}},
        SequenceCase{"ManyRequestsDuringLoadBecomeOneReload",
                     {request(), request(), request(), request(), answer(0, snapshot("h1", "e1")),
                      answer(1, snapshot("h2", "e2"))},
                     {q("s - -"), q("s h1 e1")},
                     0,
                     false,
                     {q("s h2 e2")}},
        SequenceCase{"RequestDuringTheReloadFoldsAgain",
                     {request(), request(), answer(0, snapshot("h1", "e1")), request(), request(),
                      answer(1, snapshot("h2", "e2")), answer(2, notModified())},
                     {q("s - -"), q("s h1 e1"), q("s h2 e2")},
                     0,
                     false,
                     {q("s h2 e2")}},
        SequenceCase{"NotModifiedKeepsHeadAndTag",
                     {request(), answer(0, snapshot("h1", "e1")), request(), answer(1, notModified())},
                     {q("s - -"), q("s h1 e1")},
                     0,
                     false,
                     {q("s h1 e1")}},
        SequenceCase{"HeadWithoutTagKeepsTheHeldTag",
                     {request(), answer(0, snapshot("h1", "e1")), request(), answer(1, snapshot("h2"))},
                     {q("s - -"), q("s h1 e1")},
                     0,
                     false,
                     {q("s h2 e1")}},
        SequenceCase{"FailureWithRequestPendingReloadsFromTheOldHead",
                     {request(), answer(0, snapshot("h1", "e1")), request(), request(), answer(1, failure()),
                      answer(2, snapshot("h2", "e2"))},
                     {q("s - -"), q("s h1 e1"), q("s h1 e1")},
                     0,
                     false,
                     {q("s h2 e2")}},
        SequenceCase{"CancelDuringLoadDropsResultAndPendingReload",
                     {request(), answer(0, snapshot("h1", "e1")), request(), request(), cancelAll(),
                      answer(1, snapshot("h9", "e9"))},
                     {q("s - -"), q("s h1 e1")},
                     0,
                     false,
                     {q("s h1 e1")}},
        SequenceCase{"CancelledRequestStartsNoReload",
                     {request(), request(), answer(0, cancelled())},
                     {q("s - -")},
                     0,
                     false,
                     {q("s - -")}},
        SequenceCase{"ErrorThrownOutOfLoadStillEndsIt",
                     {request(), answer(0, thrown())},
                     {q("s - -")},
                     0,
                     false,
                     {q("s - -")},
                     1},
        SequenceCase{"ReloadAskedDuringALoadThatThrowsStillRuns",
                     {request(), request(), answer(0, thrown()), answer(1, snapshot("h1", "e1"))},
                     {q("s - -"), q("s - -")},
                     0,
                     false,
                     {q("s h1 e1")},
                     1},
        SequenceCase{"ForgetDuringLoadIsUndoneByItsHead",
                     {request(), answer(0, snapshot("h1", "e1")), request(), forget(),
                      answer(1, snapshot("h2", "e2"))},
                     {q("s - -"), q("s h1 e1")},
                     0,
                     false,
                     {q("s h2 e2")}},
        SequenceCase{
            "ForgetDuringLoadThatAnswersNotModifiedLasts",
            {request(), answer(0, snapshot("h1", "e1")), request(), forget(), answer(1, notModified())},
            {q("s - -"), q("s h1 e1")},
            0,
            false,
            {q("s - -")}},
        SequenceCase{"ResetDropsThePendingReload",
                     {request(), request(), reset(), answer(0, snapshot("h1", "e1"))},
                     {q("s - -")},
                     0,
                     false,
                     {q("s h1 e1")}},
        // After a reset a new load overlaps the old one; the old one still stores what it
        // fetched but neither ends the new load nor takes its reload.
        SequenceCase{"ResetDuringLoadLetsANewLoadInAndKeepsItInFlight",
                     {request(), reset(), request(), answer(0, snapshot("h1", "e1")), request(),
                      answer(1, snapshot("h2", "e2"))},
                     {q("s - -"), q("s - -"), q("s h2 e2")},
                     1,
                     true},
        SequenceCase{"LoadsOfDifferentScenesDoNotBlockEachOther",
                     {request("a"), request("s"), request("b"), answer(1, snapshot("h1", "e1"))},
                     {q("a - -"), q("s - -"), q("b - -")},
                     2,
                     false,
                     {q("s h1 e1")}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik::loomwork::testing
