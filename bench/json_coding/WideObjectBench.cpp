// Decoding of one object with very many members (up to 200,000), as a hostile or careless server
// may send it in a cell's fields or a stream event: as a record (a few keys looked up, the rest
// ignored) and as a dictionary (every member visited), with every name once and with one name
// given twice. The cost must grow linearly with the member count; the reported complexity says so.
#include "model/coding/CodingJSON.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

using namespace tarvik::model;

namespace {

struct FewKeys {
    std::optional<QString> id;
    std::optional<qint64> sortOrder;

    static FewKeys decode(const KeyedReader& r) {
        FewKeys f;
        f.id = r.optional<QString>("id");
        f.sortOrder = r.optional<qint64>("sortOrder");
        return f;
    }
};

std::string wideObject(std::int64_t members, bool repeated) {
    std::string s = "{";
    for (std::int64_t i = 0; i < members; ++i) {
        if (i)
            s += ',';
        // The last member repeats the first name when asked to.
        const std::int64_t n = repeated && i == members - 1 ? 0 : i;
        s += "\"key" + std::to_string(n) + "\":" + std::to_string(i);
    }
    s += "}";
    return s;
}

void runRecord(benchmark::State& state, bool repeated) {
    const std::string doc = wideObject(state.range(0), repeated);
    for (auto _ : state) {
        auto value = sharedJSONDecoder().decode<FewKeys>(std::string_view(doc));
        benchmark::DoNotOptimize(value);
    }
    state.SetComplexityN(state.range(0));
}

void runDictionary(benchmark::State& state, bool repeated) {
    const std::string doc = wideObject(state.range(0), repeated);
    for (auto _ : state) {
        auto value = sharedJSONDecoder().decode<std::map<QString, qint64>>(std::string_view(doc));
        benchmark::DoNotOptimize(value);
    }
    state.SetComplexityN(state.range(0));
}

void BM_WideObjectAsRecord(benchmark::State& state) {
    runRecord(state, false);
}
void BM_WideObjectAsRecordWithARepeatedName(benchmark::State& state) {
    runRecord(state, true);
}
void BM_WideObjectAsDictionary(benchmark::State& state) {
    runDictionary(state, false);
}
void BM_WideObjectAsDictionaryWithARepeatedName(benchmark::State& state) {
    runDictionary(state, true);
}

#define WIDE_OBJECT_SIZES(bench)                                                                             \
    BENCHMARK(bench)                                                                                         \
        ->RangeMultiplier(4)                                                                                 \
        ->Range(12500, 200000)                                                                               \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Complexity(benchmark::oN)

WIDE_OBJECT_SIZES(BM_WideObjectAsRecord);
WIDE_OBJECT_SIZES(BM_WideObjectAsRecordWithARepeatedName);
WIDE_OBJECT_SIZES(BM_WideObjectAsDictionary);
WIDE_OBJECT_SIZES(BM_WideObjectAsDictionaryWithARepeatedName);

} // namespace
