/*
 * Times the members section and the other-world picker against an in-memory store, and holds the
 * program's main. The members benchmarks fill a store with one scene of 2,000 members before
 * timing, then build the section on pointers into it or push role changes through it. The picker
 * benchmark fills a plain store with worlds and changes the search text. main sets up Qt and the
 * log before the benchmarks run, and prints the design figures after them, since those runs record
 * the figures.
 */
#include "support/MemoryStore.h"

#include "settings/members/MembersSectionModel.h"
#include "settings/usage/UsageModel.h"
#include "settings/worlds/OtherWorldPickerModel.h"

#include "model/core/Log.h"
#include "store/state/SceneState.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kMembers = 2000;

// Everything follows from n, so a second call gives the same id and the seeded role again. Member
// 0 is the owner; the rest cycle through role values 1 to 3, with n = 1 giving 2 and n = 3 giving
// 1.
model::SceneMember member(int n) {
    model::SceneMember m;
    m.id = u"m-%1"_s.arg(n);
    m.sceneId = u"s1"_s;
    m.userId = u"u-%1"_s.arg(n);
    m.role = n == 0 ? model::MemberRole::owner : static_cast<model::MemberRole>(1 + n % 3);
    m.name = u"Person %1 of the team"_s.arg(n);
    m.email = u"person%1@tarvik.test"_s.arg(n);
    m.joinedAt = model::TKDate::fromReference(700000000.0);
    return m;
}

struct Bench : bench::MemoryStore {
    // The pointers lead into this Bench, so it must outlive any model built from them.
    settings::SettingsServices services() {
        settings::SettingsServices s;
        s.store = &store;
        s.api = &api;
        s.clock = &clock;
        return s;
    }
    model::TKScene scene;
    Bench() {
        scene.id = u"s1"_s;
        scene.name = u"Launch"_s;
        store::SceneState state = store::SceneState::listed(scene);
        state.myRole = model::MemberRole::owner;
        for (int n = 0; n < kMembers; ++n) {
            auto m = member(n);
            state.members.insert(m.id, m);
        }
        store.applySceneState(scene.id, std::move(state), u"bench"_s);
    }
};

// The section's rows from the store: order, role changes and guest marks of 2,000 members.
void BM_MembersFirstRows(benchmark::State& state) {
    Bench bench;
    for (auto _ : state) {
        // A new section each pass, so its construction and first fill are timed while the store
        // stays as it was.
        settings::MembersSectionModel section(bench.services());
        section.setScene(bench.scene);
        benchmark::DoNotOptimize(section.joined()->rowCount());
    }
}
BENCHMARK(BM_MembersFirstRows)->Name("Members/FirstRows2000")->Unit(benchmark::kMillisecond);

// One member's role changes: the section follows the store with row-level changes.
void BM_MembersRoleChange(benchmark::State& state) {
    Bench bench;
    settings::MembersSectionModel section(bench.services());
    section.setScene(bench.scene);
    int n = 1;
    for (auto _ : state) {
        auto m = member(n);
        // Worked out from the seeded role: an admin becomes a viewer, anyone else an admin.
        m.role = m.role == model::MemberRole::admin ? model::MemberRole::viewer : model::MemberRole::admin;
        bench.store.upsertMember(m);
        bench.store.bumpRevision(); // the section rebuilds its rows
        // Runs from 1 to 1999 and back to 1, so the owner, member 0, is never changed.
        n = 1 + (n % (kMembers - 1));
    }
}
BENCHMARK(BM_MembersRoleChange)->Name("Members/RoleChange2000")->Unit(benchmark::kMillisecond);

// One keystroke in the other-world picker's search over 500 worlds: the list follows with row
// removes and inserts.
void BM_PickerSearchKeystroke(benchmark::State& state) {
    bench::MemoryStore bench;
    for (int n = 0; n < 500; ++n) {
        model::TKScene world;
        world.id = u"w-%1"_s.arg(n);
        world.name = (n % 3 == 0 ? u"Studio %1"_s : u"Garden %1"_s).arg(n);
        world.iconName = u"building.2"_s;
        bench.store.applySceneState(world.id, store::SceneState::listed(world), u"bench"_s);
    }
    settings::worlds::OtherWorldPickerModel picker(&bench.store, nullptr);
    picker.setExcludingWorldId(u"w-0"_s);
    bool narrow = false;
    for (auto _ : state) {
        // Flipped before use, so the first pass searches for the longer text and neighbouring
        // passes never set the same one.
        narrow = !narrow;
        picker.setSearch(narrow ? u"stu"_s : u"st"_s);
        benchmark::DoNotOptimize(picker.count());
    }
}
BENCHMARK(BM_PickerSearchKeystroke)->Name("WorldPicker/SearchKeystroke500")->Unit(benchmark::kMillisecond);

// Drops every entry, which keeps the cost of writing logs out of the timings.
struct QuietLog final : model::LogSink {
    void write(const model::LogEntry&) override {}
};

} // namespace

// The design page's figures against their aims (DesignBench.cpp).
void printDesignAims();

int main(int argc, char** argv) {
    // The frame figures draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform while this is constructed, so the variable has to be set before. It
    // also takes the Qt options out of argc and argv, leaving the rest for the benchmark library.
    QGuiApplication application(argc, argv);
    model::setLogSink(std::make_shared<QuietLog>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printDesignAims();
    benchmark::Shutdown();
    return 0;
}
