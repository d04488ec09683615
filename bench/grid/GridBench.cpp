// Layout of large grids in the engine: placement of mixed tile sizes, and the row look-up that
// windowing does before each layout.
#include "scene/grid/WidgetGridLayout.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace tarvik::scene::grid;

namespace {

// Times grid layout over synthetic tile lists: one seeded generator feeds both benchmarks, which
// build their list before the timed loop so that only layout work is measured.
std::vector<ItemSignature> mixedTiles(int count) {
    // The fixed seed makes runs comparable, and the 1,000-tile list equals the first 1,000 tiles
    // of the 10,000-tile one.
    std::mt19937 random(42);
    std::vector<ItemSignature> items;
    items.reserve(static_cast<std::size_t>(count));
    const ItemSignature kinds[] = {{1, 1, true},  {2, 1, false}, {2, 2, false}, {4, 1, false},
                                   {4, 2, false}, {4, 4, false}, {8, 3, false}, {3, 2, false}};
    // Weights pair with `kinds` by position and sum to 100, so the first kind is drawn about 25
    // times in 100; a new kind needs its own weight.
    std::discrete_distribution<int> pick({25, 15, 15, 15, 10, 8, 5, 7});
    for (int i = 0; i < count; ++i)
        items.push_back(kinds[pick(random)]);
    return items;
}

void BM_Placement(benchmark::State& state) {
    const auto items = mixedTiles(static_cast<int>(state.range(0)));
    const int columns = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(placements(items, columns));
    state.counters["tiles"] = static_cast<double>(items.size());
    state.counters["columns"] = columns;
}
BENCHMARK(BM_Placement)->Args({1000, 8})->Args({10000, 8})->Args({10000, 4})->Unit(benchmark::kMillisecond);

void BM_LayoutPass(benchmark::State& state) {
    const auto items = mixedTiles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Constructed inside the loop so no iteration reuses an earlier one's layout object;
        // measuring and placing share it.
        WidgetGridLayout layout(8, 96, 8);
        benchmark::DoNotOptimize(layout.sizeThatFits(items, 1200.0));
        benchmark::DoNotOptimize(layout.place(items, 16, 0, 1200));
    }
    state.counters["tiles"] = static_cast<double>(items.size());
}
BENCHMARK(BM_LayoutPass)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
