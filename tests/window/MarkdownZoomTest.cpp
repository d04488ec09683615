// A picture in a document's markdown in the real window: shown in the cell's detail sheet, a click
// on it opens the zoom sheet, the +/- keys zoom it, Done and Escape close it.

#include "AppWindowDriver.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

constexpr auto kCell = "a-launch-notes";

// The Launch plan's notes made a document that is not a note (so its detail sheet draws the
// markdown rather than opening the editor) holding `content`.
AppWindowDriver::Options documentOf(std::string content) {
    AppWindowDriver::Options options;
    options.editSeed = [content = std::move(content)](boost::json::object& seed) {
        auto* cell = AppWindowDriver::sceneAsset(seed, QString::fromLatin1(kCell));
        (*cell)["type"] = "tarvik/document";
        cell->erase("fields");
        (*cell)["widgetData"].as_object()["content"] = content;
    };
    return options;
}

// The dev server's picture between two paragraphs.
AppWindowDriver::Options documentWithPicture() {
    return documentOf(
        "# Winter release\n\nThe site from the hill:\n\n![The site](@DEVSERVER@/_dev/images/site.png)\n\n"
        "Taken on Monday.");
}

bool inDetailSheet(QQuickItem* item) {
    for (QQuickItem* i = item; i; i = i->parentItem())
        if (i->objectName() == u"detailMarkdown"_s)
            return true;
    return false;
}

// The detail sheet's picture once it has loaded (phase Success is 1); the document's tile behind
// the sheet has one too.
QQuickItem* loadedPicture(AppWindowDriver& app) {
    return app.waitForItem([](QQuickItem* i) {
        return i->objectName() == u"markdownImage"_s && i->isVisible() && i->width() > 0 && i->height() > 0 &&
               i->property("phase").toInt() == 1 && inDetailSheet(i);
    });
}

QQuickItem* zoomSheet(AppWindowDriver& app) {
    return app.findItem([](QQuickItem* i) {
        return i->objectName() == u"zoomedImage"_s && i->isVisible() && i->width() > 0;
    });
}

// The zoom sheet showing the picture (the sheet owns the picture's view).
QObject* sheetOf(QQuickItem* zoomed) {
    for (QObject* o = zoomed; o; o = o->parent())
        if (o->objectName() == u"zoomableImageSheet"_s)
            return o;
    return nullptr;
}

} // namespace

TEST(AppWindowDetailMarkdown, APictureOpensInTheZoomSheetWhichZoomsAndCloses) {
    AppWindowDriver app(documentWithPicture());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(QString::fromLatin1(kCell)));
    QPointer<QQuickItem> picture = loadedPicture(app);
    ASSERT_TRUE(picture) << "the picture did not load in the detail sheet";

    app.click(picture);
    QQuickItem* zoomed = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (zoomed = zoomSheet(app)) != nullptr; })) << "no zoom sheet";
    // The click stays on the picture: the document's tile under the sheet does not take it too (the
    // detail sheet would open again, made anew, and the zoom sheet with it would go).
    EXPECT_TRUE(picture) << "the detail sheet was made again by the click";
    QObject* sheet = sheetOf(zoomed);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->property("url").toString().endsWith(u"/_dev/images/site.png"_s));
    EXPECT_TRUE(app.waitUntil([&] { return zoomed->property("phase").toInt() == 1; }))
        << "zoomed picture not loaded";
    EXPECT_DOUBLE_EQ(sheet->property("zoom").toDouble(), 1.0);

    // The keys: "+" by a quarter, "-" back, never under 1.
    const double beforeKeys = sheet->property("zoom").toDouble();
    app.key(Qt::Key_Plus);
    EXPECT_TRUE(app.waitUntil([&] { return sheet->property("zoom").toDouble() > beforeKeys * 1.2; }))
        << "+ key";
    for (int i = 0; i < 4; ++i)
        app.key(Qt::Key_Minus);
    EXPECT_TRUE(app.waitUntil([&] { return sheet->property("zoom").toDouble() == 1.0; })) << "- keys";
    // The scale is the content's: a zoomed picture is larger than the sheet.
    app.key(Qt::Key_Equal);
    EXPECT_TRUE(
        app.waitUntil([&] { return zoomed->width() > zoomed->parentItem()->parentItem()->width() * 1.2; }));

    // The wheel over the picture (the sheet lies on the detail sheet, itself a modal sheet): with
    // Ctrl it zooms by a tenth a notch, up to 5 and down to 1; without, it scrolls the picture.
    QQuickItem* scroller = zoomed->parentItem()->parentItem();
    const QPointF middle = app.centerOf(scroller);
    const double beforeWheel = sheet->property("zoom").toDouble();
    app.wheel(middle, 1, Qt::ControlModifier);
    EXPECT_TRUE(app.waitUntil([&] { return sheet->property("zoom").toDouble() > beforeWheel * 1.09; }))
        << "Ctrl+wheel did not zoom: " << sheet->property("zoom").toDouble();
    EXPECT_NEAR(sheet->property("zoom").toDouble(), beforeWheel * 1.1, 1e-9);
    for (int notch = 0; notch < 30; ++notch)
        app.wheel(middle, 1, Qt::ControlModifier);
    EXPECT_TRUE(app.waitUntil([&] { return sheet->property("zoom").toDouble() == 5.0; })) << "not up to 5";
    const double contentY = scroller->property("contentY").toDouble();
    app.wheel(middle, -2);
    EXPECT_TRUE(app.waitUntil([&] { return scroller->property("contentY").toDouble() > contentY; }))
        << "a plain wheel did not scroll the zoomed picture";
    EXPECT_EQ(sheet->property("zoom").toDouble(), 5.0) << "a plain wheel zoomed";
    app.wheel(middle, -40, Qt::ControlModifier);
    EXPECT_TRUE(app.waitUntil([&] { return sheet->property("zoom").toDouble() == 1.0; })) << "not back to 1";

    // Done closes the sheet; the detail sheet stays.
    ASSERT_TRUE(app.clickText(u"Done"_s));
    EXPECT_TRUE(app.waitUntil([&] { return !zoomSheet(app); })) << "Done did not close the zoom sheet";
    app.settle(std::chrono::milliseconds(400));
    EXPECT_TRUE(app.findItem(
        [](QQuickItem* i) { return i->objectName() == u"widgetDetailSheet"_s && i->isVisible(); }));

    // Opened again, it starts at 1, and Escape closes it.
    picture = loadedPicture(app);
    ASSERT_TRUE(picture);
    app.click(picture);
    ASSERT_TRUE(app.waitUntil([&] { return (zoomed = zoomSheet(app)) != nullptr; })) << "no zoom sheet again";
    ASSERT_TRUE(sheetOf(zoomed));
    EXPECT_DOUBLE_EQ(sheetOf(zoomed)->property("zoom").toDouble(), 1.0);
    app.key(Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !zoomSheet(app); })) << "Escape did not close the zoom sheet";
    app.settle(std::chrono::milliseconds(400));
    EXPECT_TRUE(app.findItem([](QQuickItem* i) {
        return i->objectName() == u"widgetDetailSheet"_s && i->isVisible();
    })) << "Escape closed the detail sheet too";
}

// A long document in the detail sheet: it opens with only the blocks that show made, and its scroll
// bar dragged down shows the blocks of the part it was dragged to, laid out one under the other.
TEST(AppWindowDetailMarkdown, ALongDocumentOpensWithWhatShowsAndItsScrollBarMovesThroughIt) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "## Part " + std::to_string(i) + "\n\nParagraph " + std::to_string(i) +
                " of the long document, with **strong** words.\n\n";
    AppWindowDriver app(documentOf(text + "The last line."));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(QString::fromLatin1(kCell)));
    QQuickItem* view = app.waitForShown(u"detailMarkdown"_s);
    ASSERT_TRUE(view);
    QQuickItem* scroller = app.waitForShown(u"detailCellContent"_s);
    ASSERT_TRUE(scroller);
    const auto blocks = [&] {
        return app.findItems([view](QQuickItem* i) {
            return i->objectName() == u"markdownBlock"_s && AppWindowDriver::isWithin(i, view);
        });
    };
    // The number of the first paragraph on screen, or -1.
    const auto firstShown = [&] {
        int first = -1;
        for (QQuickItem* block : blocks()) {
            const QString text = block->property("block").toMap().value(u"text"_s).toString();
            const QRectF box = block->mapRectToItem(scroller, block->boundingRect());
            if (text.startsWith(u"Paragraph "_s) && box.bottom() > 0 && box.top() < scroller->height()) {
                const int n = text.section(u' ', 1, 1).toInt();
                first = first < 0 ? n : std::min(first, n);
            }
        }
        return first;
    };
    // The blocks made lie one under the other, 12 apart.
    const auto laidOut = [&](const char* when) {
        auto made = blocks();
        EXPECT_LT(made.size(), 120) << when << ": more blocks made than show"; // 1,200 in all
        std::sort(made.begin(), made.end(), [view](QQuickItem* a, QQuickItem* b) {
            return a->mapToItem(view, QPointF()).y() < b->mapToItem(view, QPointF()).y();
        });
        for (qsizetype i = 1; i < made.size(); ++i)
            EXPECT_DOUBLE_EQ(made[i]->mapToItem(view, QPointF()).y(),
                             made[i - 1]->mapToItem(view, QPointF()).y() + made[i - 1]->height() + 12)
                << when << ": block " << i << " does not lie 12 under the one above";
    };
    ASSERT_TRUE(app.waitUntil([&] { return firstShown() == 0; })) << "the document's start does not show";
    laidOut("opened");

    QQuickItem* bar = app.findItem([scroller](QQuickItem* i) {
        return i->inherits("QQuickScrollBar") && AppWindowDriver::isWithin(i, scroller);
    });
    ASSERT_TRUE(bar);
    // Its handle dragged (a press on the track would page while held).
    auto* handle = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(handle);
    const QPointF middle = app.centerOf(bar);
    const double trackTop = middle.y() - bar->height() / 2;
    app.drag(handle, QPointF(middle.x(), trackTop + bar->height() * 0.6));
    ASSERT_TRUE(app.waitUntil([&] { return firstShown() > 100; }))
        << "the middle of the document does not show: " << firstShown();
    laidOut("dragged down");
}

// A document whose text begins with a byte order mark, as some editors write one: its detail sheet
// draws it whole, the mark no part of its first block. Narrowed past the split layout's least width
// with the sheet open, the sheet still draws it; a right click beside the sheet opens no menu of what
// lies under it, and the cell is not written back.
TEST(AppWindowDetailMarkdown, ADocumentBehindAByteOrderMarkShowsWholeAndStaysAsTheWindowNarrows) {
    AppWindowDriver app(
        documentOf("\xEF\xBB\xBF# Winter release\n\nThe new grid is here, caf\xC3\xA9 and all."));
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(QString::fromLatin1(kCell)));
    QQuickItem* view = app.waitForShown(u"detailMarkdown"_s);
    ASSERT_TRUE(view) << "the sheet does not draw the document";
    // The texts of the sheet's blocks that hold one, in their order.
    const auto texts = [&] {
        auto made = app.findItems([view](QQuickItem* i) {
            return i->objectName() == u"markdownBlock"_s && i->isVisible() &&
                   AppWindowDriver::isWithin(i, view);
        });
        std::sort(made.begin(), made.end(), [view](QQuickItem* a, QQuickItem* b) {
            return a->mapToItem(view, QPointF()).y() < b->mapToItem(view, QPointF()).y();
        });
        QStringList out;
        for (QQuickItem* block : made)
            if (const QString text = block->property("block").toMap().value(u"text"_s).toString();
                !text.isEmpty())
                out.append(text);
        return out;
    };
    const QStringList whole{u"Winter release"_s, u"The new grid is here, café and all."_s};
    ASSERT_TRUE(app.waitUntil([&] { return texts() == whole; })) << texts().join(u" | "_s).toStdString();

    QQuickWindow* window = app.window();
    window->resize(600, 800);
    app.settle();
    view = app.waitForShown(u"detailMarkdown"_s);
    ASSERT_TRUE(view) << "narrowed, the sheet no longer draws the document";
    EXPECT_TRUE(app.waitUntil([&] { return texts() == whole; })) << texts().join(u" | "_s).toStdString();
    EXPECT_LE(view->mapRectToScene(view->boundingRect()).right(), window->width())
        << "the document runs past the narrowed window";

    app.click(QPointF(4, window->height() - 4), Qt::RightButton);
    app.settle(std::chrono::milliseconds(200));
    EXPECT_TRUE(app.shownMenus().isEmpty()) << "a right click beside the sheet opened a menu";
    EXPECT_TRUE(app.findItem([](QQuickItem* i) {
        return i->objectName() == u"widgetDetailSheet"_s && i->isVisible();
    })) << "the sheet closed";
    // Opening the cell is told to the server; nothing writes the cell.
    for (const auto& r : app.server().server().requests())
        EXPECT_FALSE((r.method == "PUT" || r.method == "PATCH") &&
                     r.path.contains(QString::fromLatin1(kCell)))
            << r.method.toStdString() << " " << r.path.toStdString();
}
