#include "model/coding/Coding.h"
#include "providers/SceneCells.h"
#include "providers/items/ProviderBrowseModel.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace tarvik;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kItems = 5000;
constexpr int kAccounts = 50;

api::Provider provider() {
    return model::sharedJSONDecoder().decode<api::Provider>(QByteArray(R"({"id": "wiki", "name": "Wiki",
        "icon": "book", "color": "#9B51E0", "requiresConnection": false, "connected": true,
        "assetTypes": [{"id": "page", "name": "Page", "icon": "doc.text", "groupByParent": true,
                        "cellDisplay": {"subtitle": "owner"}}]})"));
}

std::vector<api::BrowsableItem> items() {
    std::vector<api::BrowsableItem> out;
    out.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        api::BrowsableItem item;
        item.id = u"page-%1"_s.arg(i);
        item.name = u"Page %1 of the handbook"_s.arg(i);
        item.description = u"Written by person %1"_s.arg(i % 97);
        item.accountId = u"space-%1"_s.arg(i % kAccounts);
        item.accountName = u"Space %1"_s.arg(i % kAccounts);
        item.metadata = std::map<QString, QString>{{u"owner"_s, u"person %1"_s.arg(i % 97)}};
        out.push_back(std::move(item));
    }
    return out;
}

struct Page {
    providers::SceneCells cells;
    std::unique_ptr<providers::ProviderBrowseModel> page;
    Page() {
        providers::ProviderBrowseHost host;
        host.scene.id = u"s1"_s;
        host.provider = provider();
        host.sceneCells = &cells;
        page =
            std::make_unique<providers::ProviderBrowseModel>(providers::ProviderServices{}, std::move(host));
        page->setSelectedAssetTypeId(u"page"_s);
        page->setItems(items());
    }
};

// One typed character: the filter runs over every item and the list model moves the rows that came
// or went. Alternates between a text that keeps a tenth of the items and one that keeps a hundredth.
void BM_FilterOneCharacter(benchmark::State& state) {
    Page p;
    bool longer = false;
    for (auto _ : state) {
        p.page->setSearchText(longer ? u"Page 12"_s : u"Page 1"_s);
        longer = !longer;
        benchmark::DoNotOptimize(p.page->rows()->rowCount());
    }
}
BENCHMARK(BM_FilterOneCharacter)->Unit(benchmark::kMillisecond);

// A new answer of 5,000 items in 50 sections: grouped, sorted and given to the list.
void BM_BuildGroupedList(benchmark::State& state) {
    Page p;
    const auto answer = items();
    for (auto _ : state) {
        p.page->setItems(answer);
        benchmark::DoNotOptimize(p.page->rows()->rowCount());
    }
}
BENCHMARK(BM_BuildGroupedList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
