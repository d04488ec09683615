// The New World form against the fake server through a real data store: the create button's
// rule, the trimmed name and its slug, a refused create that keeps the sheet open, and when icon
// suggestions are asked for and applied (a manual clock stands for the pause in typing).
#include "DataStoreFixture.h"

#include "model/async/Launch.h"
#include "settings/worlds/CreateOrganizationModel.h"

#include <QSignalSpy>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;
using settings::worlds::CreateOrganizationModel;
using settings::worlds::WorldSheetServices;
using tarvik::testing::waitUntil;

// Runs the form's model without any QML against a real store and a fake server. Setup registers
// answers for icon suggestions and for creating a world, then begins the form with one world in
// the store. Time moves only when a test advances the clock, while server answers arrive through
// the event loop, so tests first advance and then wait for a visible result. Tests that expect no
// request wait until the background launches are back at their earlier count before they look.
class CreateOrganizationTest : public DataStoreTest {
  protected:
    std::unique_ptr<CreateOrganizationModel> form;

    void SetUp() override {
        DataStoreTest::SetUp();
        server.route("POST", q("/api/suggest-icon"), [](const Request& r) {
            const auto name = bodyOf(r).as_object().at("name").as_string();
            // The tint is built from the first letter of the name that was sent, so "Acme" gives
            // #A00000 and a test can see that the answer belongs to its request.
            return Response::json(json::object{
                {"icon", "star"}, {"tint", "#" + std::string(name.c_str()).substr(0, 1) + "00000"}});
        });
        server.route("POST", q("/api/orgs"), [](const Request& r) {
            auto world = worldJSON("w9", "Made");
            // The name is echoed back, as a server that accepts it would do.
            world["name"] = bodyOf(r).as_object().at("name");
            return Response::json(201, world);
        });
        DataStore& s = startInWorld({sceneIn("s1", "w1")});
        WorldSheetServices services;
        services.settings.store = &s;
        services.settings.api = api.get();
        services.settings.clock = &clock;
        form = std::make_unique<CreateOrganizationModel>(services, nullptr);
        form->begin();
    }

    // Passes the full 500 ms pause and lets the due work run. The answer to a request started here
    // still comes later, so callers wait for it.
    void pauseTyping() {
        clock.advance(std::chrono::milliseconds(500));
        QCoreApplication::processEvents();
    }
    qsizetype suggestions() const { return server.requestsTo("POST", q("/api/suggest-icon")).size(); }
};

TEST_F(CreateOrganizationTest, CreateIsOnlyForANameThatIsNotBlank) {
    struct Case {
        const char* name;
        // The last blank case is a no-break space and an ideographic space: blank means Unicode
        // white space, not just ASCII.
        bool enabled;
    } const cases[] = {{"", false}, {"   ", false},   {" \t ", false}, {"\u00A0\u3000", false},
                       {"x", true}, {"  Acme ", true}};
    for (const auto& c : cases) {
        form->setName(QString::fromUtf8(c.name));
        EXPECT_EQ(form->canCreate(), c.enabled) << '"' << c.name << '"';
    }
}

TEST_F(CreateOrganizationTest, SendsTheTrimmedNameAndItsSlugThenClosesAndTells) {
    QStringList order;
    QSignalSpy created(form.get(), &CreateOrganizationModel::created);
    // Both signals write to one list, because two separate spies could not show which came first.
    QObject::connect(form.get(), &CreateOrganizationModel::finished, [&] { order << q("finished"); });
    QObject::connect(form.get(), &CreateOrganizationModel::created, [&] { order << q("created"); });
    form->setName(q("  Acme Labs\u00A0"));
    form->create();
    // Read before the event loop runs: create() marks the form busy at once, which keeps a second
    // press from sending again.
    EXPECT_TRUE(form->isCreating());
    EXPECT_FALSE(form->canCreate());
    ASSERT_TRUE(waitUntil([&] { return created.size() == 1; }));
    EXPECT_EQ(order, (QStringList{q("finished"), q("created")}));
    EXPECT_EQ(created.front().front().toString(), q("w9"));
    EXPECT_TRUE(store->scene(q("w9")).has_value());
    // The no-break space at the end is trimmed as well. No tint was chosen, so the body has no
    // tint key at all.
    EXPECT_EQ(bodyOf(server.requestsTo("POST", q("/api/orgs")).front()),
              json::parse(R"({"name":"Acme Labs","slug":"acme-labs","iconName":"building.2"})"));
}

TEST_F(CreateOrganizationTest, ARefusedCreateStaysOpenWithTheReasonAndCreateWorksAgain) {
    server.respond("POST", q("/api/orgs"), Response::error(403, q("Plan limit reached")));
    server.respond("POST", q("/api/suggest-icon"), Response::error(500, q("down")));
    QSignalSpy finished(form.get(), &CreateOrganizationModel::finished);
    form->setName(q("Acme"));
    form->setTint(q("#112233"));
    form->create();
    ASSERT_TRUE(waitUntil([&] { return !form->isCreating(); }));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(form->createError().isEmpty());
    EXPECT_TRUE(form->canCreate());
    // Still only the world from setup; the refusal added nothing to the store.
    EXPECT_EQ(store->worlds(false).size(), 1u);
    // The tint went along; the second try succeeds and clears the reason.
    EXPECT_EQ(bodyOf(server.requestsTo("POST", q("/api/orgs")).front()).as_object().at("tint"), "#112233");
    server.route("POST", q("/api/orgs"),
                 [](const Request&) { return Response::json(201, worldJSON("w9", "Acme")); });
    form->create();
    // The old reason is already gone when the second try starts, before its answer has come.
    EXPECT_TRUE(form->createError().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
}

TEST_F(CreateOrganizationTest, OneSuggestionHalfASecondAfterTheLastKeystroke) {
    form->setName(q("Ac"));
    // The second name arrives 300 ms into the first pause and must restart it. After 499 ms more,
    // 799 ms have passed since the first name but not 500 since the last, so nothing may have been
    // sent.
    clock.advance(std::chrono::milliseconds(300));
    QCoreApplication::processEvents();
    form->setName(q("Acme Labs "));
    clock.advance(std::chrono::milliseconds(499));
    QCoreApplication::processEvents();
    EXPECT_EQ(suggestions(), 0);
    pauseTyping();
    ASSERT_TRUE(waitUntil([&] { return form->iconName() == q("star"); }));
    const auto sent = server.requestsTo("POST", q("/api/suggest-icon"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(bodyOf(sent.front()), json::parse(R"({"name":"Acme Labs","type":"organization"})"));
    EXPECT_EQ(form->tint().toString(), q("#A00000"));
}

TEST_F(CreateOrganizationTest, AnAnswerWithoutATintReturnsTheTileToTheAccent) {
    form->setName(q("Acme"));
    pauseTyping();
    // The first answer has to set a tint, or the null tint at the end would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return !form->tint().isNull(); }));
    server.route("POST", q("/api/suggest-icon"), [](const Request&) {
        return Response::json(json::object{{"icon", "leaf"}});
    });
    form->setName(q("Acme two"));
    pauseTyping();
    ASSERT_TRUE(waitUntil([&] { return form->iconName() == q("leaf"); }));
    EXPECT_TRUE(form->tint().isNull());
}

TEST_F(CreateOrganizationTest, ShortNamesAskNothingAndCancelThePendingOne) {
    // The number of launches at rest, used below to know that no work is left that could still
    // send a request.
    const auto running = settledLaunches();
    form->setName(q("Acme"));
    // Trimmed, this is a single letter: too short to ask for, and it also cancels the pause that
    // "Acme" started.
    form->setName(q(" A "));
    pauseTyping();
    ASSERT_TRUE(waitUntil([&] { return model::runningLaunches() == running; }));
    EXPECT_EQ(suggestions(), 0);
    EXPECT_EQ(form->iconName(), q("building.2"));
}

TEST_F(CreateOrganizationTest, TheIconPickerEndsSuggestionsAndDropsOneOnItsWay) {
    auto gate = server.gate();
    server.route("POST", q("/api/suggest-icon"), [gate](const Request&) {
        gate->wait();
        return Response::json(json::object{{"icon", "star"}, {"tint", "#FF0000"}});
    });
    const auto running = settledLaunches();
    form->setName(q("Acme"));
    pauseTyping();
    // The request must have reached the server before the picker closes, so that its answer is
    // really on its way.
    ASSERT_TRUE(gate->waitForWaiters());
    form->iconPickerClosed();
    gate->open();
    form->setName(q("Acme two"));
    pauseTyping();
    ASSERT_TRUE(waitUntil([&] { return model::runningLaunches() == running; }));
    // The one request is the held one; "Acme two" asked nothing. The held answer changed neither
    // icon nor tint, as the next two checks show.
    EXPECT_EQ(suggestions(), 1);
    EXPECT_EQ(form->iconName(), q("building.2"));
    EXPECT_TRUE(form->tint().isNull());
}

} // namespace
} // namespace tarvik::store::testing
