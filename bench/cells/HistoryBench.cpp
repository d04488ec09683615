// A commit's changes with 5,000 changed cells: decoding the answer and the rows its first screen
// reads, then the rows one scroll step brings in; and the runs of a 60-version history as its
// first frame reads them.
#include "cells/history/CellTimelineModel.h"
#include "cells/history/CommitDiffModel.h"

#include "model/coding/Coding.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tarvik;

namespace {

// Writes a commit diff in which each changed cell carries four changes: a value, a line diff, an
// addition and a removal. The old total is written 3.0 and the new one 4, so the decoder meets
// both number forms. With cells = 0 the array is empty and still valid.
std::string diffJSON(int cells) {
    std::string json = R"({"to": "c1", "added": [], "removed": [], "changed": [)";
    for (int i = 0; i < cells; ++i) {
        json += (i ? "," : "") + std::string(R"({"assetId": "a)") + std::to_string(i) +
                R"(", "name": "Cell", "type": "t", "widgetType": "table", "summary": "3 fields", "changes": [
            {"type": "changed", "label": "Total", "old": 3.0, "new": 4},
            {"type": "diff", "label": "Rows", "lines": [{"type": "added", "text": "| a | 1 |"},
                                                      {"type": "removed", "text": "| a | 2 |"}]},
            {"type": "added", "label": "Notes"}, {"type": "removed", "label": "Draft"}]})";
    }
    return json + "]}";
}

// Reads each role from KindRole to MoreTextRole, which relies on their enum values being
// consecutive. Rows past rowCount() are skipped, so a range beyond the end reads less or nothing.
void readRows(const cells::CommitDiffModel& model, int from, int count) {
    for (int r = from; r < from + count && r < model.rowCount(); ++r)
        for (int role = cells::CommitDiffModel::KindRole; role <= cells::CommitDiffModel::MoreTextRole;
             ++role)
            benchmark::DoNotOptimize(model.data(model.index(r), role));
}

// The JSON text is made once; decoding, apply, the first 30 rows and the model's destruction are
// all timed, on a new model in each iteration.
void BM_CommitDiffDecodeAndFirstRows(benchmark::State& state) {
    const std::string json = diffJSON(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cells::CommitDiffModel model(nullptr);
        model.apply(model::sharedJSONDecoder().decode<api::CommitDiff>(std::string_view(json)));
        readRows(model, 0, 30);
    }
}
BENCHMARK(BM_CommitDiffDecodeAndFirstRows)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CommitDiffScrollStep(benchmark::State& state) {
    const std::string json = diffJSON(static_cast<int>(state.range(0)));
    cells::CommitDiffModel model(nullptr);
    model.apply(model::sharedJSONDecoder().decode<api::CommitDiff>(std::string_view(json)));
    int from = 0;
    for (auto _ : state) {
        readRows(model, from, 10);
        // Goes 0, 10, 20 up to 4890, then (4890 + 10) % 4900 gives 0 again, so after 490 steps the
        // same rows are read once more from the same model.
        from = (from + 10) % 4900;
    }
}
BENCHMARK(BM_CommitDiffScrollStep)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_HistoryRunsOfSixtyVersions(benchmark::State& state) {
    std::vector<api::AssetVersion> versions;
    for (int i = 0; i < 60; ++i) {
        api::AssetVersion v;
        v.ref = QStringLiteral("h%1").arg(i);
        v.commit = QStringLiteral("c%1").arg(i);
        v.time = QStringLiteral("2026-12-01T10:00:00.000Z");
        v.actor = QStringLiteral("ada lovelace");
        v.message = QStringLiteral("Edit");
        v.hasContent = true;
        // Leaves every third version without a job, which breaks up the runs: versions 0 to 5 have
        // none, j0, j0, none, j0, j0, since i / 6 is 0 for all six.
        if (i % 3)
            v.jobId = QStringLiteral("j%1").arg(i / 6);
        v.changed =
            std::vector<api::ChangedAsset>(6, api::ChangedAsset{QStringLiteral("a"), QStringLiteral("Cell")});
        versions.push_back(v);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(cells::timelineClusters(versions));
        // Timed together with the clusters, so the figure covers both calls.
        benchmark::DoNotOptimize(cells::sceneScopeChip(20, 60));
    }
}
BENCHMARK(BM_HistoryRunsOfSixtyVersions)->Unit(benchmark::kMicrosecond);

} // namespace
