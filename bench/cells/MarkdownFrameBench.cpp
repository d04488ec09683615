// A long note drawn by the markdown view as the detail sheet shows a document: the rows made from
// the text and the first frame of the view inside its scroller, what a user waits for when the sheet
// opens. Aim: a 1 MB note under 200 ms.
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QQuickItem>

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;

namespace {

// `kilobytes` of the note every markdown figure here uses: sections with every inline style, list
// rows, a quote and a small table.
QString noteOf(qsizetype kilobytes) {
    QString text;
    const QString chunk =
        u"## Section\n\nA paragraph with **strong** and *emphasis*, `code` and a "
        "[link](https://example.org).\n\n"
        "- first item\n- second item\n1. numbered\n\n> a quote\n\n| a | b |\n|---|:-:|\n| 1 | 2 |\n\n"_s;
    while (text.size() < kilobytes * 1024)
        text += chunk;
    return text;
}

// The detail sheet's content: the view in the sheet's scroller, compact, in full and selectable.
const QString kSheet = u"import QtQuick\nimport Tarvik.Widgets\n"
                       "Flickable {\n"
                       "    id: sheet\n"
                       "    property string note\n"
                       "    contentHeight: view.height + 24\n"
                       "    clip: true\n"
                       "    MarkdownContentView {\n"
                       "        id: view\n"
                       "        x: 16; y: 12; width: parent.width - 32\n"
                       "        markdown: sheet.note\n"
                       "        style: \"compact\"\n"
                       "        fullContent: true\n"
                       "        selectable: true\n"
                       "        %1\n"
                       "    }\n"
                       "}\n"_s;

// The block views made under `item`.
qsizetype madeBlocks(const QQuickItem* item) {
    qsizetype made = item->objectName() == u"markdownBlock"_s ? 1 : 0;
    for (const QQuickItem* child : item->childItems())
        made += madeBlocks(child);
    return made;
}

// The sheet as the program has it: the view told of its scroller where it takes one (so that a build
// whose view makes every block at once can be measured beside it).
QString sheetSource(testing::QmlHarness& qml) {
    QQuickItem* probe = qml.create(u"import QtQuick\nimport Tarvik.Widgets\nMarkdownContentView {}"_s);
    const bool takesViewport = probe && probe->metaObject()->indexOfProperty("viewport") >= 0;
    qml.destroyRoot();
    return kSheet.arg(takesViewport ? u"viewport: sheet"_s : QString());
}

// Makes `source` with `properties` and draws its first frame, once an iteration (both timed), and
// reports the block views made.
void firstFrames(benchmark::State& state, testing::QmlHarness& qml, const QString& source,
                 const QVariantMap& properties) {
    qsizetype blocks = 0;
    for (auto _ : state) {
        QQuickItem* root = qml.create(source, properties);
        if (!root) {
            state.SkipWithError(qml.errors().toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(qml.render());
        state.PauseTiming();
        if (!qml.warnings().isEmpty()) {
            state.SkipWithError(qml.warnings().join(u'\n').toStdString().c_str());
            return;
        }
        blocks = madeBlocks(root);
        if (qEnvironmentVariableIsSet("TARVIK_BENCH_SHOT"))
            qml.render().save(qEnvironmentVariable("TARVIK_BENCH_SHOT"));
        qml.destroyRoot();
        state.ResumeTiming();
    }
    state.counters["blocks_made"] = double(blocks);
    state.counters["kilobytes"] = double(state.range(0));
    state.counters["aim_ms"] = 200;
}

void BM_MarkdownViewFirstFrame(benchmark::State& state) {
    kit::testing::KitFixture kit;
    testing::QmlHarness qml(QSize(560, 900));
    firstFrames(state, qml, sheetSource(qml), {{u"note"_s, noteOf(state.range(0))}});
}
BENCHMARK(BM_MarkdownViewFirstFrame)
    ->Name("Markdown/ViewFirstFrame")
    ->Arg(16)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The cell's detail sheet itself opening on a document of `kilobytes`: its model, the cell's drawing
// and the markdown view, to the first frame.
void BM_DetailSheetFirstFrame(benchmark::State& state) {
    kit::testing::KitFixture kit;
    testing::QmlHarness qml(QSize(560, 900));
    const QByteArray note = noteOf(state.range(0)).toUtf8();
    const boost::json::object cell{{"id", "a-doc"},
                                   {"name", "Notes"},
                                   {"type", "tarvik/document"},
                                   {"createdAt", "2026-01-01T00:00:00.000Z"},
                                   {"widgetData",
                                    {{"type", "document"},
                                     {"title", "Notes"},
                                     {"content", boost::json::string_view(note.data(), note.size())}}}};
    const std::string json = boost::json::serialize(cell);
    const auto asset = widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    const QVariantMap context{
        {u"id"_s, u"ctx"_s}, {u"asset"_s, QVariant::fromValue(asset)}, {u"autoFocus"_s, false}};
    const QString sheet = u"import QtQuick\nimport Tarvik.Cells\n"
                          "WidgetDetailSheet { sceneId: \"s1\" }"_s;
    firstFrames(state, qml, sheet, {{u"context"_s, context}});
}
BENCHMARK(BM_DetailSheetFirstFrame)
    ->Name("Markdown/DetailSheetFirstFrame")
    ->Arg(16)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
