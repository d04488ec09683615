// The markdown view inside a scroller makes only the blocks near what shows, from a row model that
// makes each block's row when asked; what it draws must be what the whole column draws.
#include "widgets/markdown/MarkdownBlocks.h"
#include "widgets/markdown/MarkdownRowModel.h"

#include "kit/KitFixture.h"
#include "model/async/Launch.h"
#include "support/qml/QmlHarness.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tarvik::widgets;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sections of every kind, each paragraph naming its section so the two views' blocks can be paired.
QString longText(int sections) {
    QString text;
    for (int i = 0; i < sections; ++i)
        text += u"## Section %1\n\nParagraph %1 with **strong** text that is long enough to wrap once "
                "or twice in a narrow view, and a [link](https://example.org).\n\n- item\n- another item\n\n"
                "| a | b |\n|---|--:|\n| %1 | x |\n\n"_s.arg(i);
    return text + u"The end."_s;
}

} // namespace

TEST(MarkdownRowModel, RowsAreTheBlocksRowsForEveryStyleAndLimit) {
    struct Case {
        const char* markdown;
        const char* style;
        int maxBlocks;
        bool perfBaseline;
    } cases[] = {
        {"", "regular", 0, false},
        {"# Title\n\nOne [a](https://e.org)\n\nTwo", "regular", 0, false},
        {"# Title\n\nOne [a](https://e.org)\n\nTwo", "noteTile", 0, false},
        {"# Title\n\nOne\n\nTwo\n\nThree", "compact", 3, false},
        {"# Title\n\nOne\n\nTwo\n\nThree", "compact", 3, true},
        {"| a | b |\n|:-:|--:|\n| `1` | *2* |\n\n```sh\nls\n```\n---", "unknown", 0, false},
    };
    for (const Case& c : cases) {
        MarkdownRowModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.classBegin(); // as QML makes it: the first values, then one read of the text
        model.setMarkdown(QString::fromUtf8(c.markdown));
        model.setStyle(QString::fromUtf8(c.style));
        model.setMaxBlocks(c.maxBlocks);
        model.setUnderlineColor(QColor(u"#8e8e90"_s));
        model.setPerfBaseline(c.perfBaseline);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.componentComplete();
        EXPECT_EQ(reset.size(), 1) << c.markdown;

        MarkdownRowOptions options;
        options.style = markdownStyleNamed(QString::fromUtf8(c.style));
        if (c.maxBlocks > 0)
            options.maxBlocks = c.maxBlocks;
        options.perfBaseline = c.perfBaseline;
        options.underlineColor = QColor(u"#8e8e90"_s);
        const QVariantList expected = markdownRows(QString::fromUtf8(c.markdown), options);
        ASSERT_EQ(model.rowCount(), expected.size()) << c.markdown << " " << c.style;
        for (int i = 0; i < model.rowCount(); ++i)
            EXPECT_EQ(model.data(model.index(i), MarkdownRowModel::BlockRole), expected[i])
                << c.markdown << " " << c.style << " row " << i;
    }
}

TEST(MarkdownRowModel, ANewTextOrStyleIsReadAgain) {
    MarkdownRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMarkdown(u"One\n\n[a](https://e.org)"_s);
    ASSERT_EQ(model.rowCount(), 3);
    const auto text = [&](int row) {
        return model.data(model.index(row), MarkdownRowModel::BlockRole).toMap().value(u"text"_s).toString();
    };
    EXPECT_TRUE(text(2).contains(u"href"_s));
    model.setStyle(u"noteTile"_s);
    EXPECT_FALSE(text(2).contains(u"href"_s)) << "the tile's links are underlined text";
    model.setMarkdown(u"# Only"_s);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0), MarkdownRowModel::BlockRole).toMap().value(u"kind"_s), u"heading"_s);
}

// A long text is read on a worker: setting it leaves the rows the model had, and the new rows come
// in one reset, the same rows the text's blocks make; a text set meanwhile wins over the long one.
TEST(MarkdownRowModel, ALongTextIsReadOffTheWindowsThread) {
    MarkdownRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setMarkdown(u"Short"_s);
    ASSERT_EQ(model.rowCount(), 1);
    QString unclosed;
    while (unclosed.size() <= MarkdownRowModel::kWorkerChars)
        unclosed += u"*a [b](c "_s;
    const QString text = u"# Long\n\n"_s + unclosed + u"\n\nThe **end**."_s;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setMarkdown(text);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(model.rowCount(), 1) << "the earlier rows stay until the new ones are read";
    ASSERT_TRUE(QTest::qWaitFor([&] { return reset.size() == 1; }, 30000));
    const QVariantList expected = markdownRows(text, {});
    ASSERT_EQ(model.rowCount(), expected.size());
    for (int i = 0; i < model.rowCount(); ++i)
        EXPECT_EQ(model.data(model.index(i), MarkdownRowModel::BlockRole), expected[i]) << i;

    // A long text replaced before it is read is dropped: the texts set after it are what the model
    // shows, in the order they were set.
    const std::size_t before = tarvik::model::runningLaunches();
    model.setMarkdown(text + u" again"_s);
    model.setMarkdown(u"Other"_s);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0), MarkdownRowModel::BlockRole).toMap().value(u"text"_s), u"Other"_s);
    model.setMarkdown(u"# Last\n\n"_s + unclosed);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reset.size() == 3 && tarvik::model::runningLaunches() <= before; }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(reset.size(), 3);     // the first long text, "Other", the last: never the dropped one
    ASSERT_EQ(model.rowCount(), 3); // the heading, the blank line, the paragraph
    EXPECT_EQ(model.data(model.index(0), MarkdownRowModel::BlockRole).toMap().value(u"text"_s), u"Last"_s);
}

namespace {

// The same text twice, side by side: in a scroller that the view is told of, and as a whole column.
const QString kSideBySide = uR"(
import QtQuick
import Tarvik.Widgets
Row {
    id: root
    property string text
    Flickable {
        id: scroller
        objectName: "scroller"
        width: 380; height: 500
        contentHeight: lazy.height
        clip: true
        MarkdownContentView {
            id: lazy
            objectName: "lazy"
            width: 380
            markdown: root.text
            style: "compact"
            fullContent: true
            viewport: scroller
        }
    }
    MarkdownContentView {
        objectName: "column"
        width: 380
        markdown: root.text
        style: "compact"
        fullContent: true
    }
})"_s;

void collectBlocks(QQuickItem* item, QList<QQuickItem*>& out) {
    if (item->objectName() == u"markdownBlock"_s)
        out.append(item);
    for (QQuickItem* child : item->childItems())
        collectBlocks(child, out);
}

// The blocks made under `view` that a paragraph or heading names, by their text, with their top in
// the view.
std::map<QString, double> namedBlocks(QQuickItem* view) {
    QList<QQuickItem*> blocks;
    collectBlocks(view, blocks);
    std::map<QString, double> out;
    for (QQuickItem* block : blocks) {
        const QString text = block->property("block").toMap().value(u"text"_s).toString();
        if (text.startsWith(u"Paragraph"_s) || text.startsWith(u"Section"_s) || text == u"The end."_s)
            out[text.section(u' ', 0, 1)] = block->mapToItem(view, QPointF(0, 0)).y();
    }
    return out;
}

} // namespace

TEST(MarkdownContentView, InAScrollerMakesOnlyWhatShowsWhereTheColumnDrawsIt) {
    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(760, 500));
    QQuickItem* root = qml.create(kSideBySide, {{u"text"_s, longText(80)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    auto* scroller = root->findChild<QQuickItem*>(u"scroller"_s);
    auto* lazy = root->findChild<QQuickItem*>(u"lazy"_s);
    auto* column = root->findChild<QQuickItem*>(u"column"_s);
    ASSERT_TRUE(scroller && lazy && column);
    const std::map<QString, double> all = namedBlocks(column);
    ASSERT_EQ(all.size(), 161u); // 80 headings, 80 paragraphs, the end

    // The blocks made lie one under the other, 12 apart, and some of them show.
    const auto laidOut = [&](const char* when) {
        QList<QQuickItem*> blocks;
        collectBlocks(lazy, blocks);
        EXPECT_LT(blocks.size(), 60) << when << ": more blocks made than show";
        std::sort(blocks.begin(), blocks.end(), [&](QQuickItem* a, QQuickItem* b) {
            return a->mapToItem(lazy, QPointF()).y() < b->mapToItem(lazy, QPointF()).y();
        });
        const double top = scroller->property("contentY").toDouble();
        bool showsOne = false;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            const double y = blocks[i]->mapToItem(lazy, QPointF()).y();
            if (i > 0) {
                const double previousEnd =
                    blocks[i - 1]->mapToItem(lazy, QPointF()).y() + blocks[i - 1]->height();
                EXPECT_DOUBLE_EQ(y, previousEnd + 12) << when << ": block " << i << " of " << blocks.size();
            }
            showsOne = showsOne || (y + blocks[i]->height() > top && y < top + 500);
        }
        EXPECT_TRUE(showsOne) << when << ": nothing shows at " << top;
    };
    // Where the column draws them.
    const auto sameAsTheColumn = [&](const char* when) {
        laidOut(when);
        for (const auto& [name, y] : namedBlocks(lazy))
            EXPECT_DOUBLE_EQ(y, all.at(name)) << when << ": " << name.toStdString();
    };
    const auto scrollTo = [&](double y) {
        scroller->setProperty("contentY", y);
        qml.render();
    };
    sameAsTheColumn("opened");
    // Down the way a wheel goes, a step at a time.
    for (int step = 1; step <= 40; ++step)
        scrollTo(step * 150.0);
    sameAsTheColumn("scrolled down");
    // Back up: the blocks made again above are laid out from the ones that show.
    for (int step = 39; step >= 20; --step)
        scrollTo(step * 150.0);
    laidOut("scrolled back");
    // Down to the end: the last block ends where the view does (nothing cut, no empty tail).
    for (int step = 0; step < 400 && !scroller->property("atYEnd").toBool(); ++step)
        scrollTo(scroller->property("contentY").toDouble() + 150.0);
    laidOut("at the end");
    QList<QQuickItem*> made;
    collectBlocks(lazy, made);
    const auto last = std::find_if(made.begin(), made.end(), [](QQuickItem* b) {
        return b->property("block").toMap().value(u"text"_s) == u"The end."_s;
    });
    ASSERT_NE(last, made.end()) << "the last block is not made at the end";
    EXPECT_DOUBLE_EQ((*last)->mapToItem(lazy, QPointF()).y() + (*last)->height(), lazy->height());
    // And back to the top at once (the scroll bar dragged up): from the first block again.
    scrollTo(0);
    qml.render();
    sameAsTheColumn("back at the top");
    EXPECT_EQ(namedBlocks(lazy).count(u"Section 0"_s), 1u);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

namespace {

// The cell of a table whose text holds `words`.
QQuickItem* tableCell(QQuickItem* item, const QString& words) {
    if (item->property("html").toString().contains(words))
        return item->parentItem();
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = tableCell(child, words))
            return found;
    return nullptr;
}

} // namespace

// A table shown in full keeps its cells on one line each, and each column is as wide as its widest
// cell: a column's cells start and end at the same place in every row, the header's included.
TEST(MarkdownContentView, AFullTablesColumnsLineUpFromRowToRow) {
    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(760, 300));
    QQuickItem* root =
        qml.create(u"import QtQuick\nimport Tarvik.Widgets\n"
                   "MarkdownContentView { width: 700; property string text; markdown: text; "
                   "style: \"compact\"; fullContent: true }"_s,
                   {{u"text"_s, u"| Service | Owner | Since |\n|---|---|:-:|\n"
                                "| api | Ada | Monday |\n"
                                "| worker | Grace Hopper the Second | Tuesday morning |\n"_s}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    const std::vector<std::vector<QString>> columns = {
        {u"Service"_s, u"api"_s, u"worker"_s},
        {u"Owner"_s, u"Ada"_s, u"Grace Hopper the Second"_s},
        {u"Since"_s, u"Monday"_s, u"Tuesday morning"_s},
    };
    for (const auto& column : columns) {
        QQuickItem* header = tableCell(root, column.front());
        ASSERT_TRUE(header) << column.front().toStdString();
        const QRectF first = header->mapRectToItem(root, QRectF(0, 0, header->width(), header->height()));
        for (const QString& words : column) {
            QQuickItem* cell = tableCell(root, words);
            ASSERT_TRUE(cell) << words.toStdString();
            const QRectF at = cell->mapRectToItem(root, QRectF(0, 0, cell->width(), cell->height()));
            EXPECT_DOUBLE_EQ(at.left(), first.left()) << words.toStdString();
            EXPECT_DOUBLE_EQ(at.width(), first.width()) << words.toStdString();
        }
    }
    // The widest cell gives its column its width: its text is not cut.
    QQuickItem* widest = tableCell(root, u"Grace Hopper the Second"_s);
    EXPECT_GE(widest->width(), widest->childItems().front()->property("naturalWidth").toDouble() + 16);
}
