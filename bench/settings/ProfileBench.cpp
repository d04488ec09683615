// The personal pages at size: the secrets page over 2,000 secrets in 50 worlds (the summary and the
// groups the page draws its first frame from), and one keystroke in a 4,000-character rules draft
// (the limit, the count, the change test and the ideas).
#include "settings/personal/PersonRules.h"
#include "settings/personal/SecretsModel.h"

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;

namespace {

// Worlds are dealt out in turn, so 2,000 secrets in 50 worlds give each world 40. As 50 is even,
// even-numbered worlds get only job and world scopes, and odd-numbered ones only private and
// scene.
std::vector<settings::personal::MySecret> secretsInWorlds(int count, int worlds) {
    std::vector<settings::personal::MySecret> list;
    const char* scopes[] = {"job", "private", "world", "scene"};
    for (int n = 0; n < count; ++n) {
        settings::personal::MySecret s;
        s.id = u"sec-%1"_s.arg(n);
        s.name = u"SERVICE_%1_TOKEN"_s.arg(n);
        s.scope = QString::fromLatin1(scopes[n % 4]);
        s.world =
            settings::personal::MySecret::Place{u"w-%1"_s.arg(n % worlds), u"World %1"_s.arg(n % worlds)};
        s.scenes = {{u"s-%1"_s.arg(n), u"Scene %1"_s.arg(n)}, {u"s-%1b"_s.arg(n), u"Scene %1b"_s.arg(n)}};
        // Only the job secrets expire, and 800000000 + n lies past the 790000000 the benchmark
        // takes as now.
        if (n % 4 == 0)
            s.expiresAt = model::TKDate::fromReference(800000000.0 + n);
        // A cycle of three against the expiry's four, so only every twelfth secret has both.
        if (n % 3 == 0)
            s.parts = std::vector<QString>{u"key"_s, u"account"_s};
        list.push_back(std::move(s));
    }
    return list;
}

void BM_SecretsPageFirstFrame(benchmark::State& state) {
    const auto list = secretsInWorlds(2000, 50);
    const model::TKDate now = model::TKDate::fromReference(790000000.0);
    for (auto _ : state) {
        QString summary = settings::personal::secrets::summary(list);
        // Summing the lengths puts both lines of every secret to use.
        int lines = 0;
        for (const auto& group : settings::personal::secrets::groups(list))
            for (const auto* secret : group.secrets)
                lines += int(settings::personal::secrets::placeLine(*secret, now).size() +
                             settings::personal::secrets::partsLine(*secret).size());
        benchmark::DoNotOptimize(summary);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_SecretsPageFirstFrame)->Unit(benchmark::kMillisecond);

void BM_RulesKeystrokeAtTheLimit(benchmark::State& state) {
    QString draft;
    while (draft.size() < 4000)
        draft += u"Lead with the answer and keep it short. "_s;
    // The phrase is 40 characters long, so 100 rounds already give 4,000; this cut matters only if
    // the wording changes.
    draft.truncate(4000);
    // The stored text is a shorter prefix, so the draft differs from it.
    const std::optional<QString> stored = draft.left(3000);
    for (auto _ : state) {
        // Built afresh from the draft, so each pass types character 4,001 and the text doesn't
        // grow.
        const QString typed = draft + u'x';
        const QString kept = settings::personal::rules::cutToLimit(typed).value_or(typed);
        benchmark::DoNotOptimize(settings::personal::rules::characterCount(kept));
        benchmark::DoNotOptimize(settings::personal::rules::hasChanges(kept, stored));
        benchmark::DoNotOptimize(settings::personal::rules::availableIdeas(kept));
    }
}
BENCHMARK(BM_RulesKeystrokeAtTheLimit)->Unit(benchmark::kMicrosecond);

} // namespace
