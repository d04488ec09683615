// The inline parser over long texts of openers that never close (and links and code spans that
// never end): its cost grows with the text, not with the square of it.
#include "widgets/markdown/InlineMarkdown.h"

#include <benchmark/benchmark.h>

namespace {

QString repeated(const char* piece, qsizetype size) {
    QString text;
    const QString unit = QString::fromUtf8(piece);
    while (text.size() < size)
        text += unit;
    return text;
}

void run(benchmark::State& state, const char* piece) {
    const QString text = repeated(piece, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tarvik::widgets::inlineMarkdown(text));
    state.SetComplexityN(state.range(0));
}

void BM_UnclosedEmphasis(benchmark::State& state) {
    run(state, "*a ");
}
void BM_UnclosedLinks(benchmark::State& state) {
    run(state, "[a](x");
}
void BM_UnclosedAddresses(benchmark::State& state) {
    run(state, "<a ");
}
void BM_UnmatchedCode(benchmark::State& state) {
    run(state, "`` ` ");
}
void BM_Prose(benchmark::State& state) {
    run(state, "Some **strong** words, a [link](https://e.org/a) and `code`, then _more_. ");
}

BENCHMARK(BM_UnclosedEmphasis)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity();
BENCHMARK(BM_UnclosedLinks)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity();
BENCHMARK(BM_UnclosedAddresses)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity();
BENCHMARK(BM_UnmatchedCode)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity();
BENCHMARK(BM_Prose)->RangeMultiplier(4)->Range(1 << 10, 1 << 17)->Complexity();

} // namespace

BENCHMARK_MAIN();
