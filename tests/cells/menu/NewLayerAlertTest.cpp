/*
 * Checks how NewLayerAlertModel creates a layer through a fake HTTP server, and when StableMenu
 * rebuilds or replaces its entries. The layer tests share a fixture that wires server, routes, API
 * service and model together. They set a name, trigger the request, wait until the model is no
 * longer creating, then read the signal, the name and the failure state. The StableMenu test needs
 * no server: it feeds keys and a counting builder to one menu and compares builds with change
 * signals.
 */
#include "cells/menu/NewLayerAlert.h"
#include "cells/menu/StableMenu.h"

#include "api/APITestSupport.h"
#include "support/WaitUntil.h"
#include "support/routes/CellRoutes.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using api::test::FakeEnvironment;
using tarvik::testing::CellRoutes;
using tarvik::testing::FakeServer;
using tarvik::testing::Response;
using namespace Qt::Literals::StringLiterals;

namespace {

class NewLayer : public ::testing::Test {
  protected:
    // The server has to run before its base URL is read, and the environment is filled in before
    // the service is built from it. If the start fails, the assertion ends the setup and
    // GoogleTest skips the test body.
    void SetUp() override {
        ASSERT_TRUE(server.start());
        routes.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = u"t0k"_s;
        api = std::make_unique<api::APIService>(env, clock);
        alert = std::make_unique<NewLayerAlertModel>(api.get());
        // The space in the id makes path escaping visible: "s 1" has to arrive as "s%201" in the
        // request target.
        alert->setSceneId(u"s 1"_s);
    }
    // The model was given a raw pointer to the service, so it goes first, then the service, and
    // the server stops last.
    void TearDown() override {
        alert.reset();
        api.reset();
        server.stop();
    }
    // Types `name`, presses Create and waits for the answer.
    bool create(const QString& name) {
        // The result only says that the model stopped creating in time, not that a layer was made.
        // A refused request gives true as well.
        alert->setName(name);
        alert->create(u"cell-1"_s);
        return tarvik::testing::waitUntil([&] { return !alert->creating(); });
    }

    FakeServer server;
    CellRoutes routes;
    FakeEnvironment env;
    model::ManualClock clock;
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<NewLayerAlertModel> alert;
};

} // namespace

TEST_F(NewLayer, CreatesTheTrimmedNameAndHandsOverTheLastSlug) {
    QSignalSpy created(alert.get(), &NewLayerAlertModel::created);
    ASSERT_TRUE(create(u"  Launch week\n"_s));
    const auto sent = server.requestsTo("POST", u"/api/scenes/:id/layers"_s);
    ASSERT_EQ(sent.size(), 1);
    // The route pattern finds the request, while the target keeps the path as it was sent, which
    // is where the escaping shows.
    EXPECT_EQ(sent[0].target, QByteArray("/api/scenes/s%201/layers"));
    EXPECT_EQ(sent[0].json().as_object().at("name").as_string(), "Launch week");
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0][0].toString(), u"launch-week"_s);
    EXPECT_EQ(created[0][1].toString(), u"cell-1"_s);
    EXPECT_TRUE(alert->name().isEmpty());
    EXPECT_FALSE(alert->failurePresented());

    // The answer lists every layer: the last one is the new one.
    ASSERT_TRUE(create(u"Second"_s));
    // The spy keeps counting across both calls, so the second layer is at index 1.
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[1][0].toString(), u"second"_s);
}

TEST_F(NewLayer, BlankNamesSendNothing) {
    QSignalSpy created(alert.get(), &NewLayerAlertModel::created);
    alert->setName(u" \n\t "_s);
    alert->create();
    // Create with a blank name still empties the field, and no request has started by the time it
    // returns, so there is nothing to wait for.
    EXPECT_TRUE(alert->name().isEmpty());
    EXPECT_FALSE(alert->creating());
    alert->setName(u"typed"_s);
    alert->cancel();
    EXPECT_TRUE(alert->name().isEmpty());
    EXPECT_TRUE(server.requestsTo("POST", u"/api/scenes/:id/layers"_s).isEmpty());
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(NewLayer, AnswersAndTheirOutcome) {
    struct Case {
        const char* name;
        Response answer;
        // Unset means that the created signal must not fire.
        std::optional<QString> slug;
        // Unset means that no failure may be presented. Two rows leave both fields unset: those
        // answers pass silently.
        std::optional<QString> failure;
    };
    // The slug "made" differs from the typed "Ops", so a match proves it was read from the answer.
    const boost::json::object made{{"layers", boost::json::array{boost::json::object{{"id", "l9"},
                                                                                     {"slug", "made"},
                                                                                     {"name", "Made"},
                                                                                     {"detail", ""},
                                                                                     {"kind", "custom"},
                                                                                     {"sortOrder", 0}}}}};
    const Case cases[] = {
        {"201 counts as created", Response::json(201, made), u"made"_s, std::nullopt},
        {"success without layers: nothing",
         Response::json(boost::json::object{{"layers", boost::json::array{}}}), std::nullopt, std::nullopt},
        {"success that cannot be read: nothing", Response::text(200, "not json"), std::nullopt, std::nullopt},
        {"the server's text", Response::error(409, u"That name is taken"_s), std::nullopt,
         u"Server error: That name is taken"_s},
        {"no text: the status", Response::empty(500), std::nullopt,
         u"Server error: Couldn't create that layer (status 500)"_s},
    };
    for (const auto& c : cases) {
        server.respond("POST", u"/api/scenes/:id/layers"_s, c.answer);
        // A fresh spy in each round starts from zero, so a signal from an earlier row can't
        // satisfy this one.
        QSignalSpy created(alert.get(), &NewLayerAlertModel::created);
        ASSERT_TRUE(create(u"Ops"_s)) << c.name;
        EXPECT_EQ(created.isEmpty() ? std::nullopt : std::optional(created[0][0].toString()), c.slug)
            << c.name;
        EXPECT_EQ(alert->failurePresented() ? std::optional(alert->failure()) : std::nullopt, c.failure)
            << c.name;
        // A failure keeps the typed name for the next try.
        EXPECT_EQ(alert->name(), c.failure ? u"Ops"_s : QString()) << c.name;
        // The rows share one model, so a failure or a kept name must be cleared before the next
        // answer.
        alert->dismissFailure();
        alert->setName(QString());
    }
}

TEST(StableMenu, AnEqualKeyKeepsTheBuildAndItsObject) {
    const auto handle = widgets::WidgetAsset::fromJson(
        QByteArrayView(R"({"id": "a1", "name": "Cell", "createdAt": "2026-01-01T00:00:00.000Z"})"));
    ASSERT_TRUE(handle.valid());
    StableMenu menu;
    QSignalSpy changes(&menu, &StableMenu::entriesChanged);
    int built = 0;
    bool selecting = false;
    // The closure reads `selecting` by reference and never looks at the key. Key changes alone
    // therefore build equal lists, which lets the test tell a rebuild from a changed list.
    const auto build = [&] {
        ++built;
        WidgetMenuInput in;
        in.asset = *handle.asset();
        in.surface = WidgetMenuInput::Surface::grid;
        in.isSelectMode = selecting;
        return widgetMenuEntries(in);
    };
    WidgetMenuKey key;
    key.asset = *handle.asset();
    EXPECT_TRUE(menu.update(key, build));
    EXPECT_EQ(changes.count(), 1);
    const QVariantList first = menu.entries();
    EXPECT_FALSE(menu.update(key, build)); // the builder is not even called
    EXPECT_EQ(built, 1);
    EXPECT_EQ(menu.entries(), first);

    // From here each update follows one change: the date, the layout, the label, then an
    // invalidation with an unchanged key. With the first build that makes five.
    key.asset.updatedAt = model::TKDate{1000};
    EXPECT_TRUE(menu.update(key, build));
    key.layout = {{u"a1"_s, std::nullopt}, {u"b"_s, std::nullopt}};
    EXPECT_TRUE(menu.update(key, build));
    key.annotationLabel = QString(); // empty is not absent
    EXPECT_TRUE(menu.update(key, build));
    menu.invalidate();
    EXPECT_TRUE(menu.update(key, build));
    EXPECT_EQ(built, 5);
    EXPECT_EQ(menu.builds(), 5);
    // Each of those built the same entries: the list stayed and an open menu heard nothing.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(menu.entries(), first);

    // Entries that differ replace the list and say so.
    selecting = true;
    // Both flags have to change: `selecting` alters what is built, and the key is what makes
    // update call the builder at all.
    key.isSelectMode = true;
    EXPECT_TRUE(menu.update(key, build));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_NE(menu.entries(), first);
}
