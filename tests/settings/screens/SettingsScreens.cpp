/*
 * Registers pictures of the scene settings screen, section by section, in several sizes, roles and
 * states of failure or loading. Each entry builds its own Fixture when its stage is made: a
 * SettingsStage with fuller server answers and a model over it. The section is set first, then an
 * optional prepare step changes answers, replaces the model or starts a timer for a later action,
 * and only then is the QML screen loaded with the model as its sheet property. Nothing is shared
 * between entries, so one can script failures without touching the others.
 */
#include "support/SettingsStage.h"

#include "settings/scene/SceneSettingsModel.h"

#include "support/screens/ScreenRegistry.h"

#include <QQuickItem>
#include <QTimer>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using settings::SceneSettingsModel;
namespace json = boost::json;
using settings::testing::memberJSON;
using settings::testing::q;
using settings::testing::SettingsStage;

namespace {

const QUrl sheetScreen(u"qrc:/qt/qml/Tarvik/SettingsScreens/SceneSettingsScreen.qml"_s);
const QSize wide(980, 720);
const QSize narrow(620, 760);

// The expiry date stays the same for "open" and "expired", so the status text is the only thing
// that differs between the two answers.
json::object linkJSON(const char* status) {
    return {{"id", "il1"},
            {"url", "https://tarvik.test/join/launch-team-2f9c"},
            {"role", "member"},
            {"requiresApproval", true},
            {"uses", 3},
            {"maxUses", 10},
            {"expiresAt", "2027-01-31T00:00:00Z"},
            {"createdAt", "2026-12-01T09:00:00Z"},
            {"status", status}};
}

// Adds the breakdowns to the stage's plain report. The users' costs (9.3 + 3.18) and the
// providers' costs (9.71 + 2.77) each add up to the total of 12.48; the scenes, days and jobs
// don't, so don't take their sums for the total.
json::object usageReport() {
    auto report = SettingsStage::usageJSON(12.48);
    report["totals"].as_object()["has_estimates"] = true;
    // The private entry has neither an id nor a name, so the page has to show a row for which it
    // knows only the cost and the number of requests.
    report["by_scene"] = json::array{{{"scene_id", "s1"},
                                      {"name", "Launch plan"},
                                      {"private", false},
                                      {"cost", 8.12},
                                      {"request_count", 260}},
                                     {{"private", true}, {"cost", 1.04}, {"request_count", 31}}};
    report["by_user"] = json::array{{{"user_id", "u1"},
                                     {"name", "Ada Lovelace"},
                                     {"job_count", 14},
                                     {"private_job_count", 3},
                                     {"cost", 9.3}},
                                    {{"user_id", "u2"},
                                     {"name", "Grace Hopper"},
                                     {"job_count", 1},
                                     {"private_job_count", 0},
                                     {"cost", 3.18}}};
    // The first provider's accounts add up to its own row: 6.2 + 3.51 = 9.71 and 190 + 111 = 301
    // requests. The second provider has no accounts key at all and is the one marked as holding
    // estimates.
    report["by_provider"] = json::array{
        {{"provider", "anthropic"},
         {"cost", 9.71},
         {"request_count", 301},
         {"has_estimates", false},
         {"accounts",
          {{{"name", "studio/team_alpha-key"}, {"cost", 6.2}, {"request_count", 190}},
           {{"name", "studio/ops_shared-key"}, {"cost", 3.51}, {"request_count", 111}}}}},
        {{"provider", "openai"}, {"cost", 2.77}, {"request_count", 111}, {"has_estimates", true}}};
    json::array days;
    // One cost for each turn of the loop below, newest day first, so the length must stay in step
    // with its bound of 15. Two days cost nothing, which puts gaps among the days with spend.
    const double costs[] = {0.82, 1.4, 0.0, 0.31, 2.2, 0.95, 0.12, 0.64, 1.8, 0.0, 0.44, 0.9, 0.27, 1.1, 0.6};
    for (int i = 0; i < 15; ++i) {
        char text[16];
        // Counts back from the 16th: i = 0 gives "2026-12-16" and i = 14 gives "2026-12-02". More
        // than 16 turns would run past the first of the month, since only the day number changes.
        std::snprintf(text, sizeof text, "2026-12-%02d", 16 - i);
        days.push_back({{"date", text},
                        {"input_tokens", 1},
                        {"output_tokens", 1},
                        {"cost", costs[i]},
                        {"request_count", 25}});
    }
    report["by_day"] = std::move(days);
    // The two jobs differ in form as well as in amount: one model name has a vendor prefix and the
    // other none, and 0.0042 is a cost below one cent.
    report["by_job"] = json::array{{{"job_id", "j1"},
                                    {"title", "Draft release notes"},
                                    {"model", "vendor/writer-large"},
                                    {"created_at", "2026-12-16T09:12:00Z"},
                                    {"input_tokens", 1},
                                    {"output_tokens", 1},
                                    {"cost", 0.42},
                                    {"request_count", 12}},
                                   {{"job_id", "j2"},
                                    {"title", "Summarise the launch metrics"},
                                    {"model", "writer-small"},
                                    {"created_at", "2026-12-14T15:40:00Z"},
                                    {"input_tokens", 1},
                                    {"output_tokens", 1},
                                    {"cost", 0.0042},
                                    {"request_count", 3}}};
    return report;
}

// A stage with a full scene: four roles, an invitation, a guest, a link with a waiting person,
// a month of spend.
struct Fixture {
    // Declared before the model, so it is destroyed after it; the model's services hold pointers
    // into the stage.
    SettingsStage stage;
    std::unique_ptr<SceneSettingsModel> sheet;

    // The answers, the time and the roles are all in place before the model is built at the end,
    // so it can't start from the stage's plainer defaults.
    explicit Fixture(std::optional<model::MemberRole> role = model::MemberRole::owner) {
        auto& server = stage.server;
        server.route("GET", q("/api/scenes/:id/members"), [](const Request& r) {
            // One route serves both the world and the scene. Kim Park (u4) is in the scene's list
            // but not in the world's, which is what makes that person a guest.
            if (r.param(q("id")) == q("w1"))
                return Response::json(json::array{memberJSON("wm1", "w1", "u1", "owner", "Ada Lovelace"),
                                                  memberJSON("wm2", "w1", "u2", "admin", "Grace Hopper"),
                                                  memberJSON("wm3", "w1", "u3", "member", "Alan Turing")});
            auto ada = memberJSON("m1", "s1", "u1", "owner", "Ada Lovelace", true, "ada@tarvik.test");
            auto grace = memberJSON("m2", "s1", "u2", "admin", "Grace Hopper", true, "grace@tarvik.test");
            grace["github_username"] = "grace";
            auto alan = memberJSON("m3", "s1", "u3", "member", "Alan Turing");
            auto kim = memberJSON("m4", "s1", "u4", "viewer", "Kim Park", true, "kim@studio-partner.test");
            // An invitation has no user id and no joining time; its address stands in for the name
            // as well.
            auto invite = memberJSON("p1", "s1", nullptr, "member", "charles@tarvik.test", false,
                                     "charles@tarvik.test");
            return Response::json(json::array{ada, grace, alan, kim, invite});
        });
        server.respond("GET", q("/api/scenes/:id/brand"),
                       Response::json(json::object{{"brand", {{"accent", "#E5484D"}}},
                                                   {"options",
                                                    {{"bases", json::array{}},
                                                     {"display", json::array{}},
                                                     {"text", json::array{}},
                                                     {"radius", json::array{}}}}}));
        server.respond("GET", q("/api/usage"), Response::json(usageReport()));
        server.respond("GET", q("/api/scenes/:id/invite-links"),
                       Response::json(json::object{{"links", json::array{linkJSON("open")}}}));
        server.respond("GET", q("/api/scenes/:id/join-requests"),
                       Response::json(json::object{
                           {"waiting", json::array{{{"id", "jr1"},
                                                    {"userId", "u9"},
                                                    {"name", "Mary Somerville"},
                                                    {"email", "mary@tarvik.test"},
                                                    {"role", "member"},
                                                    {"requestedAt", "2026-12-16T14:20:00Z"}}}}}));
        // 16 December 2026, 16:20 UTC: two hours after the waiting person asked.
        stage.clock.advance(std::chrono::seconds(19130800));
        // The same role goes to the scene and the world, so a viewer of the scene isn't an owner
        // one level up.
        stage.hold(role, role);
        sheet = std::make_unique<SceneSettingsModel>(stage.services(), stage.scene);
    }
};

void add(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size, bool dark,
         const QString& section, std::function<void(Fixture&)> prepare = {}, QVariantMap extra = {},
         std::optional<model::MemberRole> role = model::MemberRole::owner) {
    // Everything is captured by value, because the registry keeps the lambda and may run it after
    // add() has returned.
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      // The stage takes ownership and hands back a plain pointer, so the server,
                      // the store and the model live on after this lambda returns, for as long as
                      // the screen needs them.
                      auto* f = stage.keep(std::make_unique<Fixture>(role));
                      f->sheet->frame()->setSection(section);
                      // Runs before the model's pointer is read below, because prepare may put
                      // another model in its place; a pointer taken earlier would then dangle.
                      if (prepare)
                          prepare(*f);
                      // The captured map is const inside the lambda, so a copy takes the sheet. As
                      // the sheet goes in last, it wins over an entry of that name in extra.
                      QVariantMap properties = extra;
                      properties.insert(u"sheet"_s, QVariant::fromValue(f->sheet.get()));
                      stage.load(sheetScreen, properties);
                      // Longer than the 300 and 400 ms timers that some prepare steps start, which
                      // leaves about half a second for the answer to arrive and be drawn.
                      stage.setSettle(std::chrono::milliseconds(900));
                  }});
}

} // namespace

void addSettingsScreens(ScreenRegistry& registry) {
    add(registry, u"settings-general"_s, u"A scene's general settings"_s, wide, false, u"general"_s);
    add(registry, u"settings-general-dark"_s, u"A scene's general settings, dark"_s, wide, true,
        u"general"_s);
    add(registry, u"settings-general-advanced"_s, u"The general page with Advanced open"_s, QSize(980, 1100),
        false, u"general"_s, {}, {{u"showingAdvanced"_s, true}});
    add(registry, u"settings-general-narrow"_s, u"The general page in a narrow sheet"_s, narrow, false,
        u"general"_s);
    add(registry, u"settings-members-narrow"_s, u"The members page in a phone-wide window"_s,
        QSize(420, 1100), false, u"members"_s);
    add(registry, u"settings-usage-narrow-dark"_s, u"The usage page narrow and dark"_s, QSize(520, 900), true,
        u"usage"_s);
    add(registry, u"settings-members"_s,
        u"Members of every role, an invitation, a guest and the invite link"_s, QSize(980, 1300), false,
        u"members"_s);
    add(registry, u"settings-members-dark"_s, u"The members page, dark"_s, QSize(980, 1300), true,
        u"members"_s);
    add(registry, u"settings-members-viewer"_s, u"The members page as a viewer sees it"_s, QSize(980, 1000),
        false, u"members"_s, {}, {}, model::MemberRole::viewer);
    add(registry, u"settings-members-notice"_s, u"A failed removal's notice"_s, wide, false, u"members"_s,
        [](Fixture& f) {
            // The stage scripts no answer for removing a member, so this one has to be in place
            // before the timer fires.
            f.stage.server.respond("DELETE", q("/api/scenes/:id/members/:member"),
                                   Response::error(403, q("Only an owner can remove an admin.")));
            // Waits so that the member list can load before one of its rows is removed. The model
            // is also the timer's context object: if it is destroyed first the call is dropped, so
            // the captured pointer isn't used after that.
            QTimer::singleShot(400, f.sheet.get(), [s = f.sheet.get()] { s->members()->remove(q("m3")); });
        });
    add(registry, u"settings-approvals"_s, u"Approvals with two rules"_s, wide, false, u"approvals"_s);
    add(registry, u"settings-approvals-empty"_s, u"Approvals without rules"_s, wide, false, u"approvals"_s,
        [](Fixture& f) {
            // The model was built while the scene still had its rules, so clearing them isn't
            // enough: the scene is put in the store again and a new model is built from it. The
            // new model also needs its section set, since add() set it on the one replaced here.
            f.stage.scene.approvalRules.clear();
            f.stage.hold();
            f.sheet = std::make_unique<SceneSettingsModel>(f.stage.services(), f.stage.scene);
            f.sheet->frame()->setSection(q("approvals"));
        });
    add(registry, u"settings-sharing"_s, u"The share link, its actions and the MCP address"_s, wide, false,
        u"sharing"_s);
    add(registry, u"settings-sharing-publish"_s, u"The publish dialog after a dry run"_s, wide, false,
        u"sharing"_s, [](Fixture& f) {
            f.stage.server.respond("POST", q("/api/scenes/:id/share/publish"),
                                   Response::json(json::object{{"moved", 3}, {"scope", "shared"}}));
            // Takes the same call a user's click would lead to, instead of setting the dialog's
            // state, so the publish answer above must already be scripted.
            QTimer::singleShot(300, f.sheet.get(), [s = f.sheet.get()] { s->sharing()->copyLink(); });
        });
    add(registry, u"settings-sharing-off"_s, u"Every link turned off"_s, wide, false, u"sharing"_s,
        [](Fixture& f) {
            f.stage.server.respond("POST", q("/api/scenes/:id/share/unpublish"),
                                   Response::json(json::object{{"moved", 3}}));
            QTimer::singleShot(300, f.sheet.get(), [s = f.sheet.get()] { s->sharing()->turnOffAll(); });
        });
    add(registry, u"settings-usage"_s, u"A month of spend with every breakdown"_s, QSize(980, 1900), false,
        u"usage"_s);
    add(registry, u"settings-usage-dark"_s, u"The usage page, dark"_s, QSize(980, 1900), true, u"usage"_s);
    add(registry, u"settings-usage-provider-open"_s, u"A provider opened to its accounts"_s, QSize(980, 1900),
        false, u"usage"_s, [](Fixture& f) {
            // The id must match a provider in usageReport(), and "anthropic" is the one there with
            // accounts to open. The delay gives the report time to load first.
            QTimer::singleShot(400, f.sheet.get(),
                               [s = f.sheet.get()] { s->usage()->toggleProvider(q("anthropic")); });
        });
    add(registry, u"settings-usage-failed"_s, u"The usage page when nothing loaded"_s, wide, false,
        u"usage"_s,
        [](Fixture& f) { f.stage.server.respond("GET", q("/api/usage"), Response::error(500, q("down"))); });
    add(registry, u"settings-usage-loading"_s, u"The usage page while it loads"_s, wide, false, u"usage"_s,
        [](Fixture& f) {
            // Nothing opens this gate, so the request hangs until its five seconds run out, well
            // past the 900 ms the stage settles for. The limit still lets the handler end, and the
            // lambda's copy keeps the gate alive after prepare returns.
            auto gate = f.stage.server.gate();
            f.stage.server.route("GET", q("/api/usage"), [gate](const Request&) {
                gate->wait(std::chrono::seconds(5));
                return Response::json(SettingsStage::usageJSON(1));
            });
        });
    add(registry, u"settings-links-expired"_s, u"No usable invite link: the last one expired"_s,
        QSize(980, 1300), false, u"members"_s, [](Fixture& f) {
            f.stage.server.respond("GET", q("/api/scenes/:id/invite-links"),
                                   Response::json(json::object{{"links", json::array{linkJSON("expired")}}}));
            // The Fixture's waiting person is taken away too, so that the page shows the expired
            // link alone.
            f.stage.server.respond("GET", q("/api/scenes/:id/join-requests"),
                                   Response::json(json::object{{"waiting", json::array{}}}));
        });
}

} // namespace tarvik::testing
