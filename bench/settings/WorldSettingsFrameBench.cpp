// A world's settings page drawn offscreen at a window's size: from opening the page on its general
// section to the first frame drawn once the frame's loads (members, the month's spend, the brand)
// have been answered by the fake server. Aim: under 150 ms.
#include "support/SettingsStage.h"

#include "settings/frame/SettingsShellModel.h"
#include "settings/worlds/OrganizationSettingsModel.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::settings::testing::memberJSON;
using tarvik::settings::testing::q;
using tarvik::settings::testing::SettingsStage;
using tarvik::settings::worlds::OrganizationSettingsModel;
using tarvik::testing::Response;
namespace json = boost::json;

namespace {

const QString kWorldPage =
    u"import QtQuick\nimport Tarvik.Settings\nOrganizationSettingsSheet { anchors.fill: parent }"_s;

// The user owning Studio (with its description, icon and two rules) beside Garden club and an
// archived Attic, and the world's members on the server.
struct WorldStage : SettingsStage {
    WorldStage() {
        server.respond(
            "GET", q("/api/scenes/:id/members"),
            Response::json(json::array{
                memberJSON("wm1", "w1", "u1", "owner", "Ada Lovelace", true, "ada@tarvik.test"),
                memberJSON("wm2", "w1", "u2", "admin", "Grace Hopper", true, "grace@tarvik.test")}));
        world.description = q("A design studio. Trust our own docs first; write plainly.");
        world.iconName = q("building.2");
        world.approvalRules = {tarvik::model::ApprovalRule{q("shell"), std::nullopt, q("git status"),
                                                           std::nullopt, std::nullopt},
                               tarvik::model::ApprovalRule{q("web_fetch"), std::nullopt, std::nullopt,
                                                           std::nullopt, std::nullopt}};
        hold();
        for (const auto& [id, name, icon, archived] : {std::tuple{"w2", "Garden club", "leaf.fill", false},
                                                       std::tuple{"w3", "Attic", "archivebox", true}}) {
            tarvik::model::TKScene w;
            w.id = q(id);
            w.name = q(name);
            w.slug = q(id);
            w.iconName = q(icon);
            w.isArchived = archived;
            store.applySceneState(w.id, tarvik::store::SceneState::listed(w), q("stage"));
        }
        // The coach mark was seen on an earlier visit.
        app.setFlag(q("hasSeenOrgSettingsHint"), true);
    }
    tarvik::settings::worlds::WorldSheetServices worldServices() {
        tarvik::settings::worlds::WorldSheetServices s;
        s.settings = services();
        s.publicWorldBase = q("https://tarvik.example/");
        s.appSettings = &app;
        return s;
    }
};

void BM_WorldSettingsFirstFrame(benchmark::State& state) {
    tarvik::kit::testing::KitFixture kit;
    WorldStage stage;
    for (auto _ : state) {
        OrganizationSettingsModel sheet(stage.worldServices(), stage.world);
        sheet.frame()->setSection(u"general"_s);
        bool answered = false;
        QObject::connect(sheet.frame(), &tarvik::settings::SettingsShellModel::glanceLoadEnded,
                         [&answered] { answered = true; });
        tarvik::testing::QmlHarness qml(QSize(980, 720));
        if (!qml.create(kWorldPage, {{u"sheet"_s, QVariant::fromValue(&sheet)}})) {
            state.SkipWithError(qml.errors().toStdString().c_str());
            return;
        }
        if (!tarvik::testing::waitUntil([&answered] { return answered; })) {
            state.SkipWithError("the page's loads were never answered");
            return;
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(qml.render());
        state.PauseTiming();
        const QStringList warnings = qml.warnings();
        qml.destroyRoot();
        if (!warnings.isEmpty()) {
            state.SkipWithError(warnings.join(u'\n').toStdString().c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["aim_ms"] = 150;
}
BENCHMARK(BM_WorldSettingsFirstFrame)
    ->Name("WorldSettings/FirstFrameGeneral")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
