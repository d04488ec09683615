#include "widgets/fixtures/MediaFixtures.h"

#include "kit/KitFixture.h"
#include "kit/theme/Theme.h"
#include "support/qml/CutTexts.h"
#include "support/qml/QmlClicks.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QSet>
#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;
using tarvik::kit::Theme;
using tarvik::widgets::testing::kindFixtures;
using tarvik::widgets::testing::payload;
using tarvik::widgets::testing::tileFrames;

// The view each kind is drawn by, and the inputs the renderer gives it besides `payload` and `size`.
struct ViewCase {
    const char* kind;
    const char* view;
    bool sized;       // takes `size`
    bool fullContent; // takes `fullContent`
    const char* extra;
};

const ViewCase kViews[] = {
    {"document", "DocumentWidgetView", true, true, "assetName: 'Notes'; maxVisibleBlocks: 20"},
    {"console", "ConsoleWidgetView", false, true, "maxVisibleLines: 7"},
    {"calendar", "CalendarWidgetView", true, false, ""},
    {"image", "ImageWidgetView", true, false, ""},
    {"map", "MapWidgetView", true, true, ""},
    {"video", "VideoWidgetView", true, false, ""},
    {"gallery", "GalleryWidgetView", true, false, ""},
    {"scene3d", "Scene3DWidgetView", true, true, ""},
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.kind;
}

class MediaViewSmoke : public ::testing::TestWithParam<ViewCase> {};

// Every view loads and draws at every tile size, with typical, empty and long payloads, in both
// appearances and in full-content mode, and says nothing.
TEST_P(MediaViewSmoke, LoadsAtEverySizeWithoutWarnings) {
    tarvik::kit::testing::KitFixture kit;
    const auto& fixtures = *std::find_if(kindFixtures().begin(), kindFixtures().end(), [](const auto& f) {
        return std::string_view(f.kind) == GetParam().kind;
    });
    for (bool dark : {false, true}) {
        kit.services.theme().setAppearance(dark ? Theme::Appearance::Dark : Theme::Appearance::Light);
        for (const auto& frame : tileFrames()) {
            for (const char* json : {fixtures.typical, fixtures.empty, fixtures.longer}) {
                for (bool full : {false, true}) {
                    if (full && !GetParam().fullContent)
                        continue;
                    tarvik::testing::QmlHarness qml(frame.withHeader);
                    const QString source =
                        u"import QtQuick\nimport Tarvik.Widgets\n"_s + QString::fromUtf8(GetParam().view) +
                        u" { "_s +
                        (GetParam().sized ? u"size: "_s + QString::number(frame.size) + u"; "_s : QString()) +
                        (full ? u"fullContent: true; "_s : QString()) + QString::fromUtf8(GetParam().extra) +
                        u" }"_s;
                    const auto context = std::string(frame.name) + (full ? " full " : " ") + json;
                    QQuickItem* item = qml.create(source, {{u"payload"_s, payload(json)}});
                    ASSERT_TRUE(item) << qml.errors().toStdString() << context;
                    qml.settle();
                    EXPECT_FALSE(qml.render().isNull()) << context;
                    EXPECT_TRUE(qml.warnings().isEmpty())
                        << qml.warnings().join(u'\n').toStdString() << context;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MediaViewSmoke, ::testing::ValuesIn(kViews));

class MediaViewFit : public ::testing::TestWithParam<ViewCase> {};

// In a tile's content area at every size, with each payload, a view draws its texts whole or not
// at all: none is cut through by the tile's edge. (A document fades out at its bottom edge instead.)
TEST_P(MediaViewFit, DrawsNoTextCutByTheTile) {
    tarvik::kit::testing::KitFixture kit;
    const auto& fixtures = *std::find_if(kindFixtures().begin(), kindFixtures().end(), [](const auto& f) {
        return std::string_view(f.kind) == GetParam().kind;
    });
    for (const auto& frame : tileFrames()) {
        for (const char* json : {fixtures.typical, fixtures.empty, fixtures.longer}) {
            tarvik::testing::QmlHarness qml(frame.withHeader);
            const QString source =
                u"import QtQuick\nimport Tarvik.Widgets\n"_s + QString::fromUtf8(GetParam().view) + u" { "_s +
                (GetParam().sized ? u"size: "_s + QString::number(frame.size) + u"; "_s : QString()) +
                QString::fromUtf8(GetParam().extra) + u" }"_s;
            QQuickItem* item = qml.create(source, {{u"payload"_s, payload(json)}});
            ASSERT_TRUE(item) << qml.errors().toStdString();
            qml.settle();
            qml.render();
            const QStringList cut = tarvik::testing::cutTexts(item);
            EXPECT_TRUE(cut.isEmpty())
                << frame.name << " " << json << ": " << cut.join(u", "_s).toStdString();
        }
    }
}

std::vector<ViewCase> fittedViews() {
    std::vector<ViewCase> out;
    for (const auto& v : kViews)
        if (std::string_view(v.kind) != "document")
            out.push_back(v);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, MediaViewFit, ::testing::ValuesIn(fittedViews()));

TEST(NoteTileSmoke, ANoteDrawsAsANoteTile) {
    tarvik::kit::testing::KitFixture kit;
    for (const auto& frame : tileFrames()) {
        tarvik::testing::QmlHarness qml(frame.withoutHeader);
        QQuickItem* item =
            qml.create(u"import QtQuick\nimport Tarvik.Widgets\nDocumentWidgetView { assetType: "
                       u"'tarvik/note'; size: "_s +
                           QString::number(frame.size) + u"; maxVisibleBlocks: "_s +
                           QString::number(frame.noteBlocks) + u" }"_s,
                       {{u"payload"_s, payload(kindFixtures()[0].typical)}});
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        EXPECT_FALSE(qml.render().isNull());
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString() << frame.name;
    }
}

// A map drawn in full lists its places in a drawer that its button opens and closes, and its pins
// follow the view's size.
TEST(MapViewSmoke, ThePlacesDrawerOpensAndClosesAndPinsFollowTheSize) {
    using tarvik::testing::findText;
    tarvik::kit::testing::KitFixture kit;
    const auto& map = *std::find_if(kindFixtures().begin(), kindFixtures().end(),
                                    [](const auto& f) { return std::string_view(f.kind) == "map"; });
    tarvik::testing::QmlHarness qml(QSize(600, 420));
    QQuickItem* item =
        qml.create(u"import QtQuick\nimport Tarvik.Widgets\nMapWidgetView { fullContent: true }"_s,
                   {{u"payload"_s, payload(map.typical)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    // "Office" is the first place's detail: only the drawer shows it.
    EXPECT_EQ(findText(item, u"Office"_s), nullptr);
    tarvik::testing::click(qml, findText(item, u"4 Places"_s));
    EXPECT_NE(findText(item, u"Office"_s), nullptr) << "the drawer did not open";
    tarvik::testing::click(qml, findText(item, u"Hide Places"_s));
    EXPECT_EQ(findText(item, u"Office"_s), nullptr) << "the drawer did not close";

    // The pins are placed again for a narrower view, inside it.
    const auto pinXs = [item] {
        QList<double> xs;
        QList<QQuickItem*> todo{item};
        while (!todo.isEmpty()) {
            QQuickItem* i = todo.takeLast();
            if (i->property("rowShown").isValid() && i->property("index").isValid())
                xs.append(i->x());
            todo.append(i->childItems());
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    const QList<double> wide = pinXs();
    ASSERT_EQ(wide.size(), 4);
    item->setWidth(300);
    qml.settle();
    const QList<double> narrow = pinXs();
    ASSERT_EQ(narrow.size(), 4);
    EXPECT_LT(narrow.last(), wide.last());
    EXPECT_LE(narrow.last(), 300);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A map handed the pins of other cells, as a grid tile is, draws exactly the pins of the cell it
// shows, with their labels, and keeps the pin items it made: a shorter list hides the rest, a longer
// one shows them again before it makes any.
TEST(MapViewSmoke, PinsFollowEachCellHandedToTheView) {
    tarvik::kit::testing::KitFixture kit;
    const auto& map = *std::find_if(kindFixtures().begin(), kindFixtures().end(),
                                    [](const auto& f) { return std::string_view(f.kind) == "map"; });
    tarvik::testing::QmlHarness qml(QSize(536, 300));
    QQuickItem* item =
        qml.create(u"import QtQuick\nimport Tarvik.Widgets\nMapWidgetView { size: WidgetSize.Large }"_s,
                   {{u"payload"_s, payload(map.typical)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    struct Pins {
        QSet<QQuickItem*> all;
        QStringList drawnLabels;
    };
    const auto pins = [item] {
        Pins p;
        QList<QQuickItem*> todo{item};
        while (!todo.isEmpty()) {
            QQuickItem* i = todo.takeLast();
            todo.append(i->childItems());
            if (!i->property("rowShown").isValid())
                continue;
            p.all.insert(i);
            if (i->isVisible())
                p.drawnLabels.append(i->property("label").toString());
        }
        p.drawnLabels.sort();
        return p;
    };
    const Pins first = pins();
    EXPECT_EQ(first.drawnLabels, (QStringList{u"Copenhagen"_s, u"Helsinki"_s, u"Oslo"_s, u"Stockholm"_s}));

    const char* one = R"({"type":"map","pins":[{"lat":48.1,"lon":11.6,"title":"Munich"}]})";
    struct Step {
        const char* what;
        const char* json;
        QStringList labels;
    };
    const Step steps[] = {
        {"one pin", one, {u"Munich"_s}},
        {"no pin", map.empty, {}},
        {"four pins again", map.typical, first.drawnLabels},
    };
    for (const Step& step : steps) {
        item->setProperty("payload", payload(step.json));
        qml.settle();
        const Pins now = pins();
        EXPECT_EQ(now.drawnLabels, step.labels) << step.what;
        EXPECT_EQ(now.all, first.all) << step.what << ": pin items were made or dropped";
    }

    // The longer list makes only the pins past the ones kept.
    item->setProperty("payload", payload(map.longer));
    qml.settle();
    const Pins longer = pins();
    EXPECT_EQ(longer.drawnLabels.size(), 7);
    EXPECT_TRUE(longer.all.contains(first.all));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// The cells follow a payload and a size given after the view is made (as a tile does when its cell
// changes): whole rows of square cells on the size's column set.
TEST(GallerySmoke, CellsFollowTheirPayloadAndSize) {
    tarvik::kit::testing::KitFixture kit;
    const auto& gallery = *std::find_if(kindFixtures().begin(), kindFixtures().end(),
                                        [](const auto& f) { return std::string_view(f.kind) == "gallery"; });
    tarvik::testing::QmlHarness qml(QSize(536, 140));
    QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Widgets\nGalleryWidgetView {}"_s);
    ASSERT_TRUE(item) << qml.errors().toStdString();
    QObject* cells = item->findChild<QObject*>(u"galleryCells"_s);
    ASSERT_TRUE(cells);
    qml.settle();
    EXPECT_EQ(cells->property("count").toInt(), 0);

    // Medium: 4 columns of (536 - 3 × 4) / 4 = 131 points, one whole row in 140.
    item->setProperty("payload", payload(gallery.typical));
    qml.settle();
    EXPECT_EQ(cells->property("count").toInt(), 4);
    // Small: 3 columns of (536 - 2 × 2) / 3 ≈ 177 points, still one row; the fifth picture is left over.
    item->setProperty("size", 2);
    qml.settle();
    EXPECT_EQ(cells->property("count").toInt(), 3);
    item->setProperty("payload", payload(gallery.empty));
    qml.settle();
    EXPECT_EQ(cells->property("count").toInt(), 0);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
