// The New Scene form against the fake server through a real data store: the create button's
// rule, what is sent, the error alert, and when icon suggestions are asked for and applied (a
// manual clock stands for the pause in typing).
#include "DataStoreFixture.h"

#include "model/async/Launch.h"
#include "settings/scenes/CreateSceneModel.h"

#include <QSignalSpy>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;
using settings::scenes::CreateSceneModel;
using settings::scenes::SceneSheetServices;
using tarvik::testing::waitUntil;

// Each test starts with a form already begun for the world w1, a store that holds one scene, and a
// server that answers both suggestions and creates. A test that needs another answer scripts the
// same path again before it acts on the form.
class CreateSceneTest : public DataStoreTest {
  protected:
    std::unique_ptr<CreateSceneModel> form;

    void SetUp() override {
        DataStoreTest::SetUp();
        server.route("POST", q("/api/suggest-icon"), [](const Request& r) {
            const auto name = bodyOf(r).as_object().at("name").as_string();
            // The tint carries the first character of the name asked about, so a test can tell
            // which request was answered: "Abc" gives "#A00000" and "Zed" gives "#Z00000". The
            // second is no real colour, but the tests only compare the text.
            return Response::json(json::object{
                {"icon", "star"}, {"tint", "#" + std::string(name.c_str()).substr(0, 1) + "00000"}});
        });
        server.route("POST", q("/api/scenes"), [](const Request& r) {
            auto scene = sceneJSON("s9", "Made", "w1");
            scene["name"] = bodyOf(r).as_object().at("name");
            return Response::json(201, scene);
        });
        DataStore& s = startInWorld({sceneIn("s1", "w1")});
        SceneSheetServices services;
        services.store = &s;
        services.api = api.get();
        services.clock = &clock;
        form = std::make_unique<CreateSceneModel>(services, nullptr);
        form->begin(q("w1"));
    }

    // Lets the pause in typing pass and the answer (if one was asked for) arrive.
    void pauseTyping() {
        // The clock stands still unless a test moves it, so names set in a row count as one burst
        // of typing. An answer from the server may take longer than this one pass of the event
        // loop, so tests that expect one go on with waitUntil.
        clock.advance(std::chrono::milliseconds(500));
        QCoreApplication::processEvents();
    }
    qsizetype suggestions() const { return server.requestsTo("POST", q("/api/suggest-icon")).size(); }
};

TEST_F(CreateSceneTest, CreateIsOnlyForANameThatIsNotBlank) {
    struct Case {
        const char* name;
        bool enabled;
    } const cases[] = {{"", false}, {"   ", false}, {" \t ", false}, {"x", true}, {"  Acme ", true}};
    for (const auto& c : cases) {
        form->setName(q(c.name));
        EXPECT_EQ(form->canCreate(), c.enabled) << '"' << c.name << '"';
    }
}

TEST_F(CreateSceneTest, SendsTheValuesAsTypedAndTellsTheStoresSceneAfterClosing) {
    QSignalSpy finished(form.get(), &CreateSceneModel::finished);
    QSignalSpy created(form.get(), &CreateSceneModel::created);
    // Two spies count their own signals but can't tell which came first; one list that both
    // handlers append to can.
    QStringList order;
    QObject::connect(form.get(), &CreateSceneModel::finished, [&] { order << q("finished"); });
    QObject::connect(form.get(), &CreateSceneModel::created, [&] { order << q("created"); });
    form->setName(q("  Acme "));
    form->setDescription(q("Plans "));
    form->create();
    // The busy state is on before create() returns. While it lasts canCreate() is false even with
    // a good name, which keeps a second create from being started.
    EXPECT_TRUE(form->isCreating());
    EXPECT_FALSE(form->canCreate());
    ASSERT_TRUE(waitUntil([&] { return created.size() == 1; }));
    EXPECT_EQ(order, (QStringList{q("finished"), q("created")}));
    EXPECT_EQ(created.front().front().toString(), q("s9"));
    EXPECT_TRUE(store->scene(q("s9")).has_value());
    // No tint chosen: no tint key.
    EXPECT_EQ(bodyOf(server.requestsTo("POST", q("/api/scenes")).front()),
              json::parse(R"({"parentId":"w1","name":"  Acme ","description":"Plans ","iconName":"cube",)"
                          R"("isVisibleToOrg":true})"));
}

TEST_F(CreateSceneTest, AFailedCreateShowsTheAlertOnceAndCreateWorksAgain) {
    server.respond("POST", q("/api/scenes"), Response::error(500, q("boom")));
    QSignalSpy finished(form.get(), &CreateSceneModel::finished);
    QSignalSpy state(form.get(), &CreateSceneModel::stateChanged);
    form->setName(q("Acme"));
    form->create();
    // isCreating is already on when create() returns, so this waits for the failure to be handled
    // and can't pass too early.
    ASSERT_TRUE(waitUntil([&] { return !form->isCreating(); }));
    EXPECT_TRUE(form->showingError());
    EXPECT_EQ(form->createError(), q("Failed to create scene. Check your connection and try again."));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(form->name(), q("Acme"));
    EXPECT_FALSE(store->scene(q("s9")).has_value());
    form->clearError();
    EXPECT_FALSE(form->showingError());
    EXPECT_TRUE(form->canCreate());
}

TEST_F(CreateSceneTest, ACreateFromAnEarlierShowingStillTellsButClosesNothing) {
    auto gate = server.gate();
    server.route("POST", q("/api/scenes"), [gate](const Request&) {
        gate->wait();
        return Response::json(201, sceneJSON("s9", "Made", "w1"));
    });
    QSignalSpy finished(form.get(), &CreateSceneModel::finished);
    QSignalSpy created(form.get(), &CreateSceneModel::created);
    form->setName(q("Acme"));
    form->create();
    // begin() has to come while the request is held at the server; without this wait the new
    // showing might start before the request had arrived.
    ASSERT_TRUE(gate->waitForWaiters());
    // Cancel, then the sheet opens again for another scene.
    form->begin(q("w1"));
    EXPECT_FALSE(form->isCreating());
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return created.size() == 1; }));
    // finished comes before created in a normal create, so once created has arrived a finished
    // would already have been counted.
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(store->scene(q("s9")).has_value());
}

TEST_F(CreateSceneTest, TheIconPickersEmptyAnswersAndRepeatedValuesChangeNothing) {
    QSignalSpy icon(form.get(), &CreateSceneModel::iconChanged);
    // What the pickers hand in when nothing was chosen.
    form->setIconName(QString());
    // An unset variant, a null pointer and a null string all mean no tint, and none of them may
    // count as a change while there is no tint.
    for (const QVariant& none : {QVariant(), QVariant::fromValue(nullptr), QVariant(QString())})
        form->setTint(none);
    EXPECT_EQ(form->iconName(), q("cube"));
    EXPECT_FALSE(form->tint().isValid());
    EXPECT_EQ(icon.size(), 0);
    // A choice tells once, the same choice again not at all; no tint clears it.
    form->setIconName(q("leaf"));
    form->setIconName(q("leaf"));
    form->setTint(q("#112233"));
    form->setTint(q("#112233"));
    // Icon and tint share one signal: leaf makes 1, #112233 makes 2, and the repeats add nothing.
    // Clearing the tint below makes 3 while the icon stays.
    EXPECT_EQ(icon.size(), 2);
    form->setTint(QVariant());
    EXPECT_EQ(icon.size(), 3);
    EXPECT_FALSE(form->tint().isValid());
    EXPECT_EQ(form->iconName(), q("leaf"));
}

TEST_F(CreateSceneTest, OneSuggestionPerPauseForTheNameThenTyped) {
    form->setName(q("Ab"));
    form->setName(q("Abc"));
    pauseTyping();
    ASSERT_TRUE(waitUntil([&] { return form->iconName() == q("star"); }));
    const auto sent = server.requestsTo("POST", q("/api/suggest-icon"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(bodyOf(sent.front()), json::parse(R"({"name":"Abc","type":"scene"})"));
    EXPECT_EQ(form->tint().toString(), q("#A00000"));

    // A later suggestion replaces an earlier one; the name goes trimmed.
    form->setName(q("  Zed\t"));
    pauseTyping();
    // Both answers carry the icon star, so only the tint shows that the second one has arrived.
    ASSERT_TRUE(waitUntil([&] { return form->tint().toString() == q("#Z00000"); }));
    EXPECT_EQ(bodyOf(server.requestsTo("POST", q("/api/suggest-icon")).back()),
              json::parse(R"({"name":"Zed","type":"scene"})"));
}

TEST_F(CreateSceneTest, AShortNameCancelsThePendingSuggestionAndAsksNone) {
    // What counts is the trimmed name in characters as a reader sees them: "  A \t" trims to one,
    // and an e followed by a combining accent is two code units but one character.
    struct Case {
        const char* what;
        const char* name;
    } const cases[] = {
        {"one letter", "A"}, {"one letter in spaces", "  A \t"}, {"one letter with an accent", "e\u0301"}};
    for (const auto& c : cases) {
        form->begin(q("w1"));
        const auto running = settledLaunches();
        form->setName(q("Ab"));
        form->setName(q(c.name));
        pauseTyping();
        // Every task started has ended: one that had asked the server would have been counted.
        ASSERT_TRUE(waitUntil([&] { return model::runningLaunches() == running; })) << c.what;
        EXPECT_EQ(suggestions(), 0) << c.what;
        EXPECT_EQ(form->iconName(), q("cube")) << c.what;
    }
}

TEST_F(CreateSceneTest, TheIconPickerEndsSuggestionsAndDropsOneOnItsWay) {
    auto gate = server.gate();
    server.route("POST", q("/api/suggest-icon"), [gate](const Request&) {
        gate->wait();
        return Response::json(json::object{{"icon", "star"}, {"tint", "#FF0000"}});
    });
    const auto running = settledLaunches();
    form->setName(q("Acme"));
    pauseTyping();
    // The request must have reached the server first; otherwise closing the picker would only test
    // a suggestion that was not yet sent.
    ASSERT_TRUE(gate->waitForWaiters());
    // The picker shows and closes without a choice.
    form->iconPickerClosed();
    gate->open();
    form->setName(q("Acme two"));
    pauseTyping();
    // Waits until the held answer has been dealt with, or the checks below could pass just because
    // it had not arrived.
    ASSERT_TRUE(waitUntil([&] { return model::runningLaunches() == running; }));
    EXPECT_EQ(suggestions(), 1);
    EXPECT_EQ(form->iconName(), q("cube"));
    EXPECT_TRUE(form->tint().isNull());
    // A choice made in the picker stays.
    form->setIconName(q("leaf"));
    form->setName(q("Acme three"));
    pauseTyping();
    EXPECT_EQ(form->iconName(), q("leaf"));
}

TEST_F(CreateSceneTest, AFailingSuggestionLeavesTheIconAndNoTint) {
    server.respond("POST", q("/api/suggest-icon"), Response::error(500, q("down")));
    const auto running = settledLaunches();
    form->setName(q("Acme"));
    pauseTyping();
    // Both conditions are needed: the request is counted while its answer is still on the way, and
    // the number of tasks alone could match before a request was made.
    ASSERT_TRUE(waitUntil([&] { return suggestions() == 1 && model::runningLaunches() == running; }));
    EXPECT_EQ(suggestions(), 1);
    EXPECT_EQ(form->iconName(), q("cube"));
    EXPECT_TRUE(form->tint().isNull());
}

} // namespace
} // namespace tarvik::store::testing
