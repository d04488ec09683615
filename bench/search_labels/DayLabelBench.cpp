// The day label of a search hit older than yesterday, which formats the date in the locale's own
// arrangement: the cost a results list pays per row.
#include "model/workspace/WorkspaceSearchResult.h"

#include <QLocale>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace tarvik::model;

namespace {

void BM_DayLabelOfAnOlderHit(benchmark::State& state) {
    WorkspaceSearchResult hit;
    hit.id = QStringLiteral("j1");
    hit.title = QStringLiteral("Weekly digest");
    hit.createdAt = QStringLiteral("2025-01-15T08:00:00.000Z");
    const TKDate now = *parseISO8601(u"2025-03-04T12:00:00Z", false);
    const QLocale locale(state.range(0) == 0 ? QLocale::English : QLocale::German);
    const QTimeZone zone = QTimeZone::utc();
    for (auto _ : state)
        benchmark::DoNotOptimize(hit.dayLabel(now, locale, zone));
}
BENCHMARK(BM_DayLabelOfAnOlderHit)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
