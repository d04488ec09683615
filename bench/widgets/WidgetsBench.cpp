// A scene of 500 chart and 500 table cells in a scrolling grid, drawn offscreen: the first frame
// and one scroll step (a wheel step of 120 points, then a frame). Cells are made for the visible
// rows only, as the scene grid makes them.
#include "kit/KitServices.h"
#include "model/core/Clock.h"
#include "support/qml/QmlHarness.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQuickItem>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;

// In a view 1120 wide, two 552-point columns fit, so even indexes put charts on the left and odd
// ones put tables on the right. A height of 800 touches four 208-point rows, so about eight cells
// exist at once; cacheBuffer 0 keeps rows outside the view from being built. Both payloads are
// parsed once on the grid and shared by its cells.
const QString kScene = uR"(
import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

GridView {
    id: grid
    property string chartJson
    property string tableJson
    readonly property var chart: WidgetPayloads.fromJson(chartJson)
    readonly property var table: WidgetPayloads.fromJson(tableJson)
    cellWidth: 552
    cellHeight: 208
    cacheBuffer: 0
    model: 1000
    delegate: Rectangle {
        required property int index
        width: 544
        height: 200
        radius: 12
        color: TKPalette.secondaryBackground
        clip: true
        Loader {
            anchors.fill: parent
            sourceComponent: index % 2 === 0 ? chartCell : tableCell
        }
        Component { id: chartCell; ChartWidgetView { payload: grid.chart; size: WidgetSize.Medium } }
        Component {
            id: tableCell
            TableWidgetView { payload: grid.table; size: WidgetSize.Medium; maxVisibleRows: 6; assetId: "cell" }
        }
    }
}
)"_s;

const char* kChart = R"({"type":"chart","chartType":"line","title":"Latency","series":[
    {"label":"p50","color":"4285F4","dataPoints":[{"x":1740787200,"y":38},{"x":1740790800,"y":41},{"x":1740794400,"y":36},
     {"x":1740798000,"y":44},{"x":1740801600,"y":40},{"x":1740805200,"y":39},{"x":1740808800,"y":42},{"x":1740812400,"y":37}]},
    {"label":"p99","color":"F85149","dataPoints":[{"x":1740787200,"y":380},{"x":1740790800,"y":410},{"x":1740794400,"y":360},
     {"x":1740798000,"y":440},{"x":1740801600,"y":400},{"x":1740805200,"y":390},{"x":1740808800,"y":420},{"x":1740812400,"y":370}]}]})";

const char* kTable = R"({"type":"table","headers":["Name","Team","Role","Since"],"rows":[
    ["Ada Lovelace","Research","Lead","2019"],["Ben Okri","Sales","Account exec","2021"],["Cleo Park","Design","Designer","2022"],
    ["Dan Wu","Support","Agent","2023"],["Eve Stone","Finance","Controller","2020"],["Finn Roe","Ops","SRE","2018"]],
    "rowIds":["r1","r2","r3","r4","r5","r6"],"totalRows":40})";

// The kit takes the addresses of the clock and the network manager, so both are declared before
// it: they are built first and destroyed last.
struct Stage {
    Stage()
        : kit({&network, [] { return u"http://127.0.0.1:9"_s; }, &clock, {}}) {
        tarvik::kit::installKitFonts();
        kit.install();
    }
    tarvik::model::ManualClock clock;
    QNetworkAccessManager network;
    tarvik::kit::KitServices kit;
};

// Gives null when the scene fails to load; both callers check for that before they render.
QQuickItem* makeScene(tarvik::testing::QmlHarness& qml) {
    return qml.create(
        kScene, {{u"chartJson"_s, QString::fromUtf8(kChart)}, {u"tableJson"_s, QString::fromUtf8(kTable)}});
}

// The harness is built inside the loop, so each pass times loading the scene, parsing the
// payloads, the first render and the teardown. Fonts and kit belong to the stage and stay outside
// the timing.
void BM_FirstFrame(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        tarvik::testing::QmlHarness qml(QSize(1120, 800));
        QQuickItem* scene = makeScene(qml);
        if (!scene) {
            state.SkipWithError("the scene did not load");
            return;
        }
        benchmark::DoNotOptimize(qml.render());
    }
    // The model's size, not the number of cells built; keep it equal to the model count in kScene.
    state.counters["cells"] = 1000;
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollStep(benchmark::State& state) {
    Stage stage;
    tarvik::testing::QmlHarness qml(QSize(1120, 800));
    QQuickItem* scene = makeScene(qml);
    if (!scene) {
        state.SkipWithError("the scene did not load");
        return;
    }
    // The first frame is drawn untimed, so the loop measures only steps on a grid that already has
    // its cells.
    qml.render();
    double y = 0;
    for (auto _ : state) {
        // Rows are 208 high, so a 120-point step brings in a new row on some frames and only moves
        // existing cells on others.
        y += 120;
        // The limit is 41600, so step 347 (41640) would return to the top; the 200 registered
        // steps end at 24000, well inside the 500 rows.
        if (y > 200 * 208)
            y = 0;
        scene->setProperty("contentY", y);
        benchmark::DoNotOptimize(qml.render());
    }
    state.counters["cells"] = 1000;
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
