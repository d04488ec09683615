// The settings pages drawn offscreen at size: the members section over 2,000 members (its first
// frame, and the frame after one member's role changes) and the usage page over 365 days and 1,000
// jobs (its first frame once the report is in). Aims: under 100 ms, under 16 ms, under 100 ms.
#include "support/SettingsStage.h"

#include "settings/members/MembersSectionModel.h"
#include "settings/usage/UsageModel.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::settings::testing::SettingsStage;
namespace json = boost::json;

namespace {

constexpr int kMembers = 2000;
// As the settings frame shows it: in the page's scroll view.
const QString kMembersPage = uR"(import QtQuick
import QtQuick.Controls
import Tarvik.Settings
ScrollView {
    id: scroll
    required property MembersSectionModel section
    width: 640
    height: 900
    contentWidth: availableWidth
    MembersSection { width: scroll.availableWidth; section: scroll.section }
})"_s;
const QString kUsagePage = u"import QtQuick\nimport Tarvik.Settings\nUsageDetailView { width: 640 }"_s;

// The id depends on n alone, so upserting member(n) again addresses the same member instead of
// adding one.
tarvik::model::SceneMember member(int n) {
    tarvik::model::SceneMember m;
    m.id = u"m-%1"_s.arg(n);
    m.sceneId = u"s1"_s;
    m.userId = u"u-%1"_s.arg(n);
    m.role = n == 0 ? tarvik::model::MemberRole::owner : static_cast<tarvik::model::MemberRole>(1 + n % 3);
    m.name = u"Person %1 of the team"_s.arg(n);
    m.email = u"person%1@tarvik.test"_s.arg(n);
    m.joinedAt = tarvik::model::TKDate::fromReference(700000000.0);
    return m;
}

// Fills the store once for a whole benchmark. The server's answer is set here, before any section
// exists that could ask for it.
struct MembersStage : SettingsStage {
    MembersStage() {
        hold(tarvik::model::MemberRole::owner);
        // The section's own load answers with nothing new; the store holds the 2,000.
        server.respond("GET", u"/api/scenes/:id/members"_s, tarvik::testing::Response::json(json::array{}));
        for (int n = 0; n < kMembers; ++n)
            store.upsertMember(member(n));
        // One bump after the last insert, so the revision moves once for the whole fill and not
        // 2,000 times.
        store.bumpRevision();
    }
};

// Each pass builds the section, the window and the page anew, so the figure covers filling the
// rows, creating the items and drawing them. Only the store is shared between passes.
void BM_MembersFirstFrame(benchmark::State& state) {
    tarvik::kit::testing::KitFixture kit;
    MembersStage stage;
    for (auto _ : state) {
        tarvik::settings::MembersSectionModel section(stage.services());
        section.setScene(stage.scene);
        tarvik::testing::QmlHarness qml(QSize(680, 900));
        // The page declares section as a required property, so it has to be given at creation;
        // without it the page would not be created.
        if (!qml.create(kMembersPage, {{u"section"_s, QVariant::fromValue(&section)}})) {
            state.SkipWithError(qml.errors().toStdString().c_str());
            // SkipWithError only marks the run as failed, so the return is needed to leave the
            // loop before the render.
            return;
        }
        benchmark::DoNotOptimize(qml.render());
        // Destroying the page is not part of a first frame, so the clock stands still for it.
        state.PauseTiming();
        qml.destroyRoot();
        state.ResumeTiming();
    }
    state.counters["members"] = kMembers;
    // Shown beside the measured time for comparison; going over it fails nothing.
    state.counters["aim_ms"] = 100;
}
BENCHMARK(BM_MembersFirstFrame)->Name("Members/FirstFrame2000")->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps one section and one page for the whole run, unlike the first-frame benchmark, so a pass
// costs only what a single change causes: the store update, the section's row changes and the
// redraw.
void BM_MembersRoleChangeFrame(benchmark::State& state) {
    tarvik::kit::testing::KitFixture kit;
    MembersStage stage;
    tarvik::settings::MembersSectionModel section(stage.services());
    section.setScene(stage.scene);
    tarvik::testing::QmlHarness qml(QSize(680, 900));
    if (!qml.create(kMembersPage, {{u"section"_s, QVariant::fromValue(&section)}})) {
        state.SkipWithError(qml.errors().toStdString().c_str());
        return;
    }
    // The costly first frame is drawn before the loop, so it counts in neither the average nor the
    // worst.
    qml.render();
    double worst = 0;
    int n = 1;
    for (auto _ : state) {
        // Timed by hand as well, because the library reports an average, in which a single slow
        // frame would disappear.
        const auto begin = std::chrono::steady_clock::now();
        auto m = member(n);
        m.role = m.role == tarvik::model::MemberRole::admin ? tarvik::model::MemberRole::viewer
                                                            : tarvik::model::MemberRole::admin;
        stage.store.upsertMember(m);
        // Comes after the upsert, so that whatever follows the revision reads the new role.
        stage.store.bumpRevision();
        // Delivers the events the change has queued before the frame is drawn, so their cost falls
        // within this pass.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(qml.render());
        worst = std::max(
            worst,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        n = 1 + (n % 20); // members near the top, whose rows are drawn
    }
    state.counters["worst_ms"] = worst;
    state.counters["aim_ms"] = 16;
}
// Running for at least a second gives the worst frame more samples to be found in.
BENCHMARK(BM_MembersRoleChangeFrame)
    ->Name("Members/RoleChangeFrame2000")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();

// A year of days and 1,000 jobs, with providers, people and scenes.
json::object bigUsage() {
    // Starts from the stage's own report and replaces just the day and job lists, so the other
    // fields stay as usageJSON gives them and are not recalculated to match.
    json::object report = SettingsStage::usageJSON(4321.5);
    json::array days;
    for (int d = 0; d < 365; ++d) {
        // Day 0 is 2026-01-01 and day 364 is 2026-12-31, so the list covers exactly one year
        // without repeating a date.
        const QDate day = QDate(2026, 1, 1).addDays(d);
        // Boost.JSON reads a list of pairs that each start with a string as an object, so each
        // push adds one object. The remainders vary the values: the cost climbs from 1 to 17 and
        // starts again at d = 17.
        days.push_back({{"date", day.toString(Qt::ISODate).toStdString()},
                        {"input_tokens", 1000 + d},
                        {"output_tokens", 100 + d},
                        {"cost", 1.0 + d % 17},
                        {"request_count", 10 + d % 7}});
    }
    json::array jobs;
    for (int j = 0; j < 1000; ++j) {
        // The job ids are all different, while the models repeat: j % 4 gives four names with 250
        // jobs each.
        jobs.push_back({{"job_id", "j-" + std::to_string(j)},
                        {"title", "Job number " + std::to_string(j) + " of the year"},
                        {"model", "acme/large-" + std::to_string(j % 4)},
                        {"created_at", "2026-06-01T09:00:00Z"},
                        {"input_tokens", 5000 + j},
                        {"output_tokens", 700 + j},
                        {"cost", 0.5 + j % 9},
                        {"request_count", 3 + j % 5}});
    }
    report["by_day"] = std::move(days);
    report["by_job"] = std::move(jobs);
    return report;
}

// Loads the report once, before timing, and then draws a new page from the same model in each
// pass. The figure therefore leaves out the request and the parsing.
void BM_UsageFirstFrame(benchmark::State& state) {
    tarvik::kit::testing::KitFixture kit;
    SettingsStage stage;
    stage.hold(tarvik::model::MemberRole::owner);
    // Has to be in place before appear, so that the big report is there when the model asks for
    // it.
    stage.server.respond("GET", u"/api/usage"_s, tarvik::testing::Response::json(bigUsage()));
    tarvik::settings::UsageModel usage(stage.services());
    usage.setPlace(tarvik::model::UsageScope::scene, u"s1"_s, u"Launch plan"_s);
    usage.appear();
    // Without this wait the first passes could draw a page that has no report yet.
    if (!tarvik::testing::waitUntil([&] { return usage.hasStats(); })) {
        state.SkipWithError("the report never came");
        return;
    }
    int days = 0;
    for (auto _ : state) {
        tarvik::testing::QmlHarness qml(QSize(680, 900));
        if (!qml.create(kUsagePage, {{u"usage"_s, QVariant::fromValue(&usage)}})) {
            state.SkipWithError(qml.errors().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(qml.render());
        // Read from the model, not from the drawn page; the counter shows whether the full 365
        // days were there.
        days = int(usage.days().size());
        state.PauseTiming();
        qml.destroyRoot();
        state.ResumeTiming();
    }
    state.counters["days_drawn"] = days;
    state.counters["aim_ms"] = 100;
}
BENCHMARK(BM_UsageFirstFrame)->Name("Usage/FirstFrame365x1000")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
