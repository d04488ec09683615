// Decode and encode of 5,000 cell-like objects through the coding layer, beside a bare parse of the
// same bytes. The decode through the layer includes the parse.
#include "model/coding/CodingJSON.h"
#include "model/coding/Hashing.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tarvik::model;

namespace {

// Element type for both coding-layer benchmarks: nothing here calls decode or encode by name, they
// are reached through the shared decoder and encoder working on a vector of these. A member added
// here needs a line in both, and a key in makeDocument if it is to carry data.
struct CellLike {
    QString id;
    QString name;
    QString type;
    std::optional<QString> description;
    std::optional<QString> externalId;
    std::optional<QString> groupName;
    qint64 sortOrder = 0;
    bool isArchived = false;
    std::vector<QString> tags;
    // Values stay as raw JSON because one object mixes kinds: in the generated text priority is a
    // number, owner_name a string and done a boolean.
    std::map<QString, boost::json::value> fields;
    std::optional<TKDate> createdAt;
    std::optional<TKDate> updatedAt;

    static CellLike decode(const KeyedReader& r) {
        CellLike c;
        c.id = r.decode<QString>("id");
        c.name = r.decode<QString>("name");
        c.type = r.decode<QString>("type");
        // From here some keys are camelCase while makeDocument writes snake_case (externalId
        // against external_id), so filling these members depends on the decoder matching the two
        // spellings.
        c.description = r.optional<QString>("description");
        c.externalId = r.optional<QString>("externalId");
        c.groupName = r.optional<QString>("groupName");
        c.sortOrder = r.value<qint64>("sortOrder", 0);
        c.isArchived = r.value<bool>("isArchived", false);
        c.tags = r.value<std::vector<QString>>("tags", {});
        c.fields = r.value<std::map<QString, boost::json::value>>("fields", {});
        c.createdAt = r.optional<TKDate>("createdAt");
        c.updatedAt = r.optional<TKDate>("updatedAt");
        return c;
    }
    void encode(KeyedWriter& w) const {
        w.encode("id", id);
        w.encode("name", name);
        w.encode("type", type);
        w.encode("description", description);
        w.encode("externalId", externalId);
        w.encode("groupName", groupName);
        w.encode("sortOrder", sortOrder);
        w.encode("isArchived", isArchived);
        w.encode("tags", tags);
        w.encode("fields", fields);
        w.encode("createdAt", createdAt);
        w.encode("updatedAt", updatedAt);
    }
};

std::string makeDocument(int count) {
    std::string s = "[";
    for (int i = 0; i < count; ++i) {
        // The comma goes before each element but the first, so there is no trailing one and a
        // count of 0 gives a valid "[]".
        if (i)
            s += ',';
        const std::string n = std::to_string(i);
        // For i = 8 this gives id "cell-8", group_name "Group 1" (8 % 7), sort_order 8 and
        // priority 3 (8 % 5). The two dates differ in form, one with milliseconds and one without,
        // so both forms get parsed.
        s += R"({"id":"cell-)" + n + R"(","name":"Cell number )" + n +
             R"(","type":"tarvik/note","description":"A note about thing )" + n + R"(","external_id":"ext-)" +
             n + R"(","group_name":"Group )" + std::to_string(i % 7) + R"(","sort_order":)" + n +
             R"(,"is_archived":false,"tags":["a","b","c"],)" + R"("fields":{"priority":)" +
             std::to_string(i % 5) + R"(,"owner_name":"Ada","done":true},)" +
             R"("created_at":"2025-03-04T10:20:30.123Z","updated_at":"2025-03-05T11:00:00Z"})";
    }
    s += "]";
    return s;
}

const std::string& document() {
    // Built once, on the first call, and kept until exit, so the benchmarks share the same bytes
    // and a string_view of them stays valid.
    static const std::string doc = makeDocument(5000);
    return doc;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        // The parsed value is local to the round, so its destruction is timed along with the
        // parse.
        auto v = boost::json::parse(document());
        benchmark::DoNotOptimize(v);
    }
    // Read after the loop, when iterations() is the full count of rounds; total bytes let the
    // library report throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_DecodeThroughCodingLayer(benchmark::State& state) {
    for (auto _ : state) {
        auto cells = sharedJSONDecoder().decode<std::vector<CellLike>>(std::string_view(document()));
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_DecodeThroughCodingLayer)->Unit(benchmark::kMillisecond);

void BM_EncodeThroughCodingLayer(benchmark::State& state) {
    // Decoded before the loop, so the rounds time encoding alone.
    const auto cells = sharedJSONDecoder().decode<std::vector<CellLike>>(std::string_view(document()));
    for (auto _ : state) {
        auto bytes = sharedJSONEncoder().encode(cells);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeThroughCodingLayer)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which runs the benchmarks the BENCHMARK lines registered during static
// initialization.
BENCHMARK_MAIN();
