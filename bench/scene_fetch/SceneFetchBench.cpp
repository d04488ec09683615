// A scene fetch answer of 5,000 cells held in memory: the bare Boost.JSON parse of its bytes, the
// decode into the wire payload (parse included), and decode plus conversion into the records the
// data store applies — the work a 200 answer costs once its bytes have arrived.
#include "api/fetch/AppliedFetch.h"
#include "api/wire/FetchPayload.h"
#include "model/coding/Coding.h"
#include "model/core/Log.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <string>

using namespace tarvik;

namespace {

namespace json = boost::json;

json::object widgetPayload(int i) {
    const std::string n = std::to_string(i);
    json::object w;
    switch (i % 3) {
    case 0:
        w = {{"type", "metric"}, {"value", n}, {"label", "Runs"}, {"trend", "up"}};
        break;
    case 1:
        w = {{"type", "status"}, {"state", "healthy"}, {"message", "All checks passed"}};
        break;
    default:
        w = {{"type", "metric"}, {"value", n}, {"label", "Open"}, {"self_titled", true}};
        break;
    }
    w["toolbar"] =
        json::array{{{"id", "refresh"}, {"title", "Refresh"}}, {{"id", "open"}, {"title", "Open"}}};
    return w;
}

std::string makeSnapshot(int cells) {
    json::array changed;
    changed.reserve(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        const std::string n = std::to_string(i);
        changed.push_back(json::object{
            {"id", "cell-" + n},
            {"name", "Cell number " + n},
            {"type", i % 3 == 1 ? "tarvik/status" : "tarvik/metric"},
            {"description", "A cell about thing " + n},
            {"external_id", "ext-" + n},
            {"account_id", "acc-1"},
            {"created_at", "2025-03-04T10:20:30.123Z"},
            {"updated_at", "2025-03-05T11:00:00Z"},
            {"fields", {{"priority", i % 5}, {"owner_name", "Ada"}, {"done", i % 2 == 0}}},
            {"group", "Group " + std::to_string(i % 7)},
            {"view_config", {{"widget_size", 2}, {"widget_rows", 1}}},
            {"widget_data", widgetPayload(i)},
        });
    }
    json::object scene{{"id", "s1"},
                       {"parentId", "w1"},
                       {"rootSceneId", "w1"},
                       {"name", "Launch"},
                       {"description", ""},
                       {"isArchived", false},
                       {"createdAt", "2025-03-04T10:20:30.123Z"},
                       {"updatedAt", "2025-03-05T11:00:00Z"}};
    json::array members;
    for (int i = 0; i < 20; ++i)
        members.push_back({{"id", "m" + std::to_string(i)},
                           {"sceneId", "s1"},
                           {"userId", "u" + std::to_string(i)},
                           {"role", "member"},
                           {"invitedAt", "2025-03-04T10:20:30.123Z"},
                           {"name", "Member " + std::to_string(i)}});
    json::object payload{{"v", 1},
                         {"kind", "snapshot"},
                         {"head", "h-5000"},
                         {"assets", {{"changed", std::move(changed)}, {"removed", json::array{}}}},
                         {"scene", std::move(scene)},
                         {"members", std::move(members)},
                         {"assetGroupOrder", json::array{"Group 0", "Group 1", "Group 2"}},
                         {"jobCounts", {{"open", 3}, {"done", 10}, {"archived", 1}, {"total", 14}}}};
    return json::serialize(payload);
}

const std::string& snapshot() {
    static const std::string bytes = makeSnapshot(5000);
    return bytes;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        auto v = json::parse(snapshot());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * snapshot().size()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_DecodePayload(benchmark::State& state) {
    for (auto _ : state) {
        auto payload =
            model::sharedJSONDecoder().decode<api::ServerFetchPayload>(std::string_view(snapshot()));
        benchmark::DoNotOptimize(payload);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * snapshot().size()));
}
BENCHMARK(BM_DecodePayload)->Unit(benchmark::kMillisecond);

void BM_DecodeAndConvert(benchmark::State& state) {
    const QString sceneId = QStringLiteral("s1");
    for (auto _ : state) {
        const auto payload =
            model::sharedJSONDecoder().decode<api::ServerFetchPayload>(std::string_view(snapshot()));
        auto applied = api::AppliedFetch::fromPayload(payload, sceneId);
        if (applied.assetsChanged.size() != 5000 || !applied.assetsChanged.back().widgetData)
            state.SkipWithError("the snapshot lost cells or their payloads");
        benchmark::DoNotOptimize(applied);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * snapshot().size()));
}
BENCHMARK(BM_DecodeAndConvert)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
