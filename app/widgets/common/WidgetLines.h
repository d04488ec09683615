#pragma once

#include "model/assets/AssetViewConfig.h"
#include "model/assets/WidgetData.h"
#include "widgets/text/LinesAhead.h"

#include <QList>
#include <QString>

namespace tarvik::widgets {

// What of a cell's view a tile shows: the size it draws in, and the most table rows and plan steps
// (negative: every one).
struct WidgetViewShown {
    model::WidgetSize size = model::WidgetSize::medium;
    int tableRows = -1;
    int planSteps = -1;
};

// The one-line texts (LineText) a cell's widget view draws as `shown`, and the wrapped ones a short
// text of which takes one line, in the fonts it draws them in, read from the payload as its view
// model reads them: laid out ahead, they are the texts the view's items take from the shared caches. For the
// views whose texts are their cells' own (record, board, list, chart, metric, plan, key-value, table, status
// card); a view draws some of them only where its size leaves room. `family` is the views' font family. A
// pure function of its arguments.
QList<LinesAhead::Line> widgetViewLines(const model::WidgetData& data, const QString& family,
                                        const WidgetViewShown& shown);

// Lines a cell gives at most (a long list's rows past those a tile shows are not laid out).
constexpr qsizetype kWidgetViewLinesLimit = 32;

} // namespace tarvik::widgets
