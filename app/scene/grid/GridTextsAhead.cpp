/*
 * Picks the tiles within a few screens past the visible part, sorts them nearest first and hands
 * them to two helpers, one for note texts and one for one-line texts. layOut remembers the visible
 * part, way and row count it last ran with and returns early while they are unchanged and nothing
 * marked it stale.
 */
#include "GridTextsAhead.h"

#include "GridFrameIndex.h"
#include "TileHeading.h"
#include "WidgetGridModel.h"

#include "widgets/common/WidgetLines.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/document/DocumentWidgetModel.h"
#include "widgets/document/NoteTextsAhead.h"
#include "widgets/text/LinesAhead.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvik::scene::grid {

GridTextsAhead::GridTextsAhead(QObject* owner)
    : m_notes(new widgets::NoteTextsAhead(owner))
    , m_lines(new widgets::LinesAhead(owner)) {}

// Leaves the stale mark alone: while the visible part, way and row count stay the same, layOut
// asks for these lines again only after markStale.
void GridTextsAhead::forget(const QString& id) {
    m_lines->forget(id);
}

void GridTextsAhead::forgetAll() {
    m_lines->forgetAll();
}

void GridTextsAhead::layOut(const WidgetGridModel& grid, GridFrameIndex& frames, double nearTop,
                            double nearBottom, int leadWay) {
    // The negated test stops a NaN width too, and nothing is stored yet, so a later call with a
    // width still does the work.
    if (!(grid.width() > 0))
        return;
    const int count = grid.rowCount();
    const int way = leadWay < 0 ? -1 : 1;
    if (!m_stale && m_top == nearTop && m_bottom == nearBottom && m_way == way && m_rows == count)
        return;
    m_stale = false;
    m_top = nearTop;
    m_bottom = nearBottom;
    m_way = way;
    m_rows = count;
    // A visible part from 1000 to 1800 gives 3 × 800 = 2400, so going down covers 1800 to 4200;
    // reversed bounds give 0.
    const double reach = kScreens * std::max(0.0, nearBottom - nearTop);
    // Only tiles that meet the reach past the visible part can be ahead.
    std::vector<int> rows;
    if (way > 0)
        frames.addRowsMeeting(grid, nearBottom, nearBottom + reach, rows);
    else
        frames.addRowsMeeting(grid, nearTop - reach, nearTop, rows);
    // The stable sorts below keep this row order among tiles at the same distance.
    std::sort(rows.begin(), rows.end());
    QList<std::pair<double, int>> notes;
    QList<std::pair<double, int>> tiles;
    for (const int row : rows) {
        const Frame& f = grid.frameAt(row);
        // How far past the visible part the tile starts; one within it or behind it is shown already.
        const double past = way > 0 ? f.y - nearBottom : nearTop - (f.y + f.height);
        // A tile cut by the edge stays in: with the bottom at 1800, one at 1700 of height 300 has
        // a distance of -100 and sorts before those wholly outside.
        const bool shownOrBehind = way > 0 ? f.y + f.height <= nearBottom : f.y >= nearTop;
        if (past > reach || shownOrBehind)
            continue;
        const model::Asset& asset = grid.assetAt(row);
        if (asset.type && widgets::isNoteType(*asset.type))
            notes.append({past, row});
        // A note is in both lists, since its placeholder name and heading are one-line texts.
        tiles.append({past, row});
    }
    const auto nearest = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(notes.begin(), notes.end(), nearest);
    std::stable_sort(tiles.begin(), tiles.end(), nearest);
    // The family is the one the headings were given: until one is, no line is laid out ahead.
    if (const QString& family = TileHeading::familyTold(); !family.isEmpty()) {
        if (family != m_family) {
            m_family = family;
            m_lines->forgetAll();
        }
        const widgets::LineFontRecipe placeholderFont{family, 13, QFont::Medium};
        QStringList ids;
        ids.reserve(tiles.size());
        for (const auto& [distance, row] : std::as_const(tiles))
            ids.append(grid.idAt(row));
        // Only the tiles not asked for before are read.
        m_lines->want(ids, [&](qsizetype i) {
            const int row = tiles[i].second;
            const model::Asset& asset = grid.assetAt(row);
            // The placeholder shows the cell's name until the tile is made (GridTilePlaceholder).
            QList<widgets::LinesAhead::Line> lines{{asset.name, placeholderFont}};
            const ContentTileLook& look = grid.contentLookAt(row);
            if (!look.headerHidden)
                lines.append(TileHeading::linesOf(asset, look.showsSubtitle, family));
            if (asset.widgetData)
                lines.append(widgets::widgetViewLines(*asset.widgetData, family,
                                                      {widgets::widgetSize(grid.sizeAt(row)),
                                                       look.maxVisibleTableRows, look.maxVisiblePlanSteps}));
            return lines;
        });
    }
    QList<widgets::NoteTextsAhead::Cell> cells;
    cells.reserve(notes.size());
    for (const auto& [distance, row] : std::as_const(notes))
        cells.append({grid.handleAt(row), grid.sizeAt(row)});
    m_notes->want(cells);
}

} // namespace tarvik::scene::grid
