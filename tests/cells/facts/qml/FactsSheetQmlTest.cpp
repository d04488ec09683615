#include "cells/facts/CellFactsModel.h"

#include "api/APITestSupport.h"
#include "kit/KitFixture.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"
#include "support/qml/OverlappingTexts.h"
#include "support/qml/QmlHarness.h"
#include "support/routes/CellSheetRoutes.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::cells {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace json = boost::json;

// The facts sheet as its popup shows it, the facts coming after the sheet is laid out: a row of
// several texts ("20m ago", "· due for a refresh") draws them side by side, and the chips of a row
// start where the other rows' values start.
class FactsSheetQml : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        routes.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = u"t0k"_s;
        api = std::make_unique<api::APIService>(env, clock);
        sheet = std::make_unique<CellFactsModel>(api.get(), &clock);
        sheet->setContext(u"s1"_s, u"a-budget"_s, u"Budget"_s);
        routes.answer(
            "facts", 200,
            json::object{{"cellId", "a-budget"},
                         {"name", "Budget"},
                         {"kind", "formula"},
                         {"updated", {{"at", "2026-12-20T08:40:00.000Z"}, {"fresh", false}, {"state", "ok"}}},
                         {"source",
                          {{"kind", "cells"},
                           {"cells", json::array{{{"id", "a"}, {"name", "Cloud costs"}},
                                                 {{"id", "b"}, {"name", "Headcount"}},
                                                 {{"id", "c"}, {"name", "Revenue by region"}}}}}},
                         {"feeds", json::array{{{"id", "d"}, {"name", "Runway"}},
                                               {{"id", "e"}, {"name", "Board deck"}}}},
                         {"ops", json::array{"sheets.read_range"}},
                         {"lastRun", {{"jobId", "j"}, {"calls", 3}, {"failed", 1}, {"durationMs", 1840}}}});
    }
    kit::testing::KitFixture kit;
    tarvik::testing::FakeServer server;
    tarvik::testing::CellSheetRoutes routes;
    api::test::FakeEnvironment env;
    model::ManualClock clock{model::TKDate::fromReference(820000000.0)};
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<CellFactsModel> sheet;
};

// The left edges of the visible texts whose text is one of `texts`.
QList<qreal> leftEdges(const QQuickItem* item, const QStringList& texts) {
    QList<qreal> out;
    if (!item->isVisible())
        return out;
    if (item->inherits("QQuickText") && texts.contains(item->property("text").toString()))
        out << item->mapToScene(QPointF(0, 0)).x();
    for (const QQuickItem* child : item->childItems())
        out << leftEdges(child, texts);
    return out;
}

TEST_F(FactsSheetQml, RowsDrawTheirTextsApartAndTheirChipsAtTheValuesEdge) {
    tarvik::testing::QmlHarness qml(QSize(460, 540));
    QQuickItem* root = qml.create(u"import Tarvik.Cells\nCellFactsSheet {}"_s,
                                  {{u"model"_s, QVariant::fromValue(sheet.get())}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return sheet->loaded(); }));
    qml.settle();
    qml.render();

    const QStringList overlaps = tarvik::testing::overlappingTexts(root);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.join(u", "_s).toStdString();

    const QList<qreal> chips = leftEdges(root, {u"Cloud costs"_s, u"Revenue by region"_s, u"Runway"_s});
    ASSERT_EQ(chips.size(), 3);
    // Each line of chips starts at the same edge (a chip's text sits 8 in from its capsule).
    EXPECT_DOUBLE_EQ(chips[0], chips[1]);
    EXPECT_DOUBLE_EQ(chips[0], chips[2]);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::cells
