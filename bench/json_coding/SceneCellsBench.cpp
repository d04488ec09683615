// Decode of a 5,000-cell scene payload whose cells carry widget payloads of mixed kinds (every
// known kind, rescued and unknown kinds, and payloads that fail and are dropped), through the Asset
// record and the widget payload envelope; and the disk-cache encode of the decoded cells.
#include "model/assets/Asset.h"
#include "model/coding/CodingJSON.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

using namespace tarvik::model;

namespace {

// Builds one large JSON text and times its way through the shared decoder and encoder. makeScene
// wraps these payloads, taken in turn, into cells, and scene keeps the resulting text for the
// whole process. The decode benchmark parses that text on every iteration, while the encode
// benchmark parses it once and times writing the cells back. The array length must match the
// entries: with one entry fewer, the last slot would be a null pointer that makeScene appends to a
// string.
const std::array<const char*, 24> kPayloads{
    R"({"type":"table","headers":["Name","Qty","Owner"],"rows":[["Milk","2","Ada"],["Bread","1","Bob"],["Eggs","12","Cy"]],"url":"https://docs.example/s","total_rows":40})",
    R"({"type":"list","title":"Todo","items":[{"title":"Buy milk"},{"title":"Call Ada","external_id":"t-2","badge":{"text":"Today","date":"2025-03-01T10:00:00Z"}},{"title":"Ship","details":[{"key":"Due","value":"2025-03-02T09:00:00Z","type":"timestamp"}],"actions":[{"id":"done","name":"Done","icon":"checkmark"}]}],"toolbar":[{"id":"clear","title":"Clear"}]})",
    R"({"type":"key_value","title":"Facts","pairs":[{"key":"Owner","value":"Ada"},{"key":"Region","value":"eu","color":"3FB950"},{"key":"Since","value":"2024-01-01T00:00:00Z"}]})",
    R"({"type":"status","status":{"state":"healthy","message":"All green"},"details":[{"key":"Uptime","value":"99.9%"}],"url":"https://status.example"})",
    R"({"type":"document","content":"# Plan\n\nShip the thing on Friday.","title":"Plan","word_count":7,"tags":["work"],"format":"markdown"})",
    R"({"type":"web","url":"https://example.com","share_url":"https://share.example/x","pages":[{"url":"https://a"},{"url":"https://b","title":"B"}],"initial_page":1})",
    R"({"type":"console","sessions":[{"id":"s1","title":"zsh","lines":["$ ls","README.md"]}]})",
    R"({"type":"chart","chartType":"line","series":[{"label":"cpu","dataPoints":[{"x":1735689600,"y":12.5},{"x":1735693200,"y":14},{"x":1735696800,"y":9.25}]},{"label":"mem","color":"F85149","dataPoints":[{"x":1735689600,"y":40}]}]})",
    R"({"type":"metric","value":"1,204","label":"Active users","trend":"up","trendValue":"+4%","sparkline":[1,2,3,5,8]})",
    R"({"type":"calendar","title":"This week","events":[{"title":"Standup","start":"2025-01-02T09:00:00Z"},{"title":"Review","start":"2025-01-03T15:00:00Z"}]})",
    R"({"type":"map","pins":[{"lat":52.5,"lon":13.4,"title":"Office"},{"lat":48.1,"lon":11.6}],"url":"https://maps.example"})",
    R"({"type":"image","url":"https://img.example/p.jpg","title":"Team"})",
    R"({"type":"video","title":"Keynote","author":"Ada"})",
    R"({"type":"plan","title":"Rollout","steps":[{"id":"1","label":"Build","status":"completed"},{"id":"2","label":"Test","status":"in_progress","detail":"3 of 9"},{"id":"3","label":"Ship","status":"pending"}]})",
    R"({"type":"gallery","title":"Screens"})",
    R"({"type":"jobs","items":[{"id":"j1","title":"Nightly","state":"running","count":4,"detail":"2025-03-01T10:20:30.250Z","icons":[{"id":"c1","icon":"doc"}],"avatars":[{"name":"Ada"},{"name":"Bot","icon":"cpu"}]}],"total_items":1,"total_running":1})",
    R"({"type":"scene_3d","url":"https://m.example/a.glb","title":"Model"})",
    R"({"type":"record","title":"Ada","subtitle":"Engineer","avatar_url":"https://a.example/ada.png","highlights":[{"label":"Deals","value":"12","trend":"up"}],"pairs":[{"key":"Email","value":"ada@example.com"}],"items_title":"Recent","items":[{"title":"Call","subtitle":"Mon"}],"footer":[{"label":"Total","value":"$3k","emphasized":true}]})",
    R"({"type":"kanban","group_by":"status","columns":[{"key":"todo","label":"To do","count":2,"items":[{"title":"Write"},{"title":"Review","badge":{"text":"P1"}}]},{"key":"done","count":3}]})",
    R"({"type":"tasks_v2","items":[{"title":"Migrate"},{"title":"Verify"}]})",
    R"({"type":"hologram","depth":3})",
    R"({"type":"document","content":"inline","view":{"type":"web","url":"https://page.example/view"},"items":[{"title":"outer"}]})",
    R"({"type":"metric","value":42,"label":"a number is refused: the payload is dropped"})",
    R"({"type":"list","items":[{"subtitle":"no title: the payload is dropped"}]})",
};

// Cell i takes payload i % 24, so 5,000 cells make 208 full turns of the list plus its first 8
// payloads once more. Cell 26, for instance, gets the payload at index 2 (key_value), group G1 and
// priority 2. As 24 is a multiple of 3, a given payload comes with the same priority in every
// turn, while its group changes from one turn to the next. A count of zero gives an empty array.
std::string makeScene(int count) {
    std::string s = "[";
    for (int i = 0; i < count; ++i) {
        // The comma goes before every cell but the first, as JSON allows no trailing comma.
        if (i)
            s += ',';
        const std::string n = std::to_string(i);
        // The payload is inserted as raw JSON, not as a quoted string, so widget_data is a nested
        // object. created_at is text and updated_at a number, so both forms are met in every cell.
        s +=
            R"({"id":"cell-)" + n + R"(","name":"Cell )" + n +
            R"(","description":"","type":"tarvik/widget",)" +
            R"("icon":"square","color":"4285F4","scene_owner_id":"scene-1","group":"G)" +
            std::to_string(i % 5) + R"(","view_config":{"widget_size":2,"widget_rows":1,"sort_order":)" + n +
            R"(},"fields":{"priority":)" + std::to_string(i % 3) +
            R"(,"owner":"Ada"},"created_at":"2025-03-04T10:20:30.123Z","updated_at":757382400,"link_shared":false,"widget_data":)" +
            kPayloads[static_cast<std::size_t>(i) % kPayloads.size()] + "}";
    }
    s += "]";
    return s;
}

// The text is built on the first call and kept in a function-local static, so both benchmarks work
// on the same bytes and views of it stay valid between calls.
const std::string& scene() {
    static const std::string doc = makeScene(5000);
    return doc;
}

void BM_DecodeMixedScene(benchmark::State& state) {
    for (auto _ : state) {
        // The result lives inside the loop body, so the measured time includes freeing the decoded
        // cells as well as building them.
        auto cells = sharedJSONDecoder().decode<std::vector<Asset>>(std::string_view(scene()));
        benchmark::DoNotOptimize(cells);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene().size()));
    // The 5000 repeats the count that scene() passes to makeScene; the literals must change
    // together, or the reported rate is wrong.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 5000));
}
BENCHMARK(BM_DecodeMixedScene)->Unit(benchmark::kMillisecond);

void BM_EncodeMixedScene(benchmark::State& state) {
    // Decoding before the loop keeps the parsing out of the measured time.
    const auto cells = sharedJSONDecoder().decode<std::vector<Asset>>(std::string_view(scene()));
    for (auto _ : state) {
        auto bytes = sharedJSONEncoder().encode(cells);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 5000));
}
BENCHMARK(BM_EncodeMixedScene)->Unit(benchmark::kMillisecond);

} // namespace
