#pragma once

#include <QString>

class QObject;

namespace tarvik::widgets {
class NoteTextsAhead;
class LinesAhead;
} // namespace tarvik::widgets

namespace tarvik::scene::grid {

class GridFrameIndex;
class WidgetGridModel;

// The texts of the tiles of the screens past the visible part in the way a grid's window goes (down
// before the first scroll), nearest first: their notes' texts and their one-line texts (the
// placeholder's name, the heading's title and subtitle, the widget view's own, and its wrapped texts
// of one line) are laid out on workers, so a step that shows a tile for the first time finds them
// laid out. (Those the visible part shows are laid out as they show.)
class GridTextsAhead {
  public:
    // How many screens past the visible part the texts are laid out ahead.
    static constexpr double kScreens = 3;

    // Its workers' holders are children of `owner`.
    explicit GridTextsAhead(QObject* owner);

    // Asks for the texts ahead of the visible part `nearTop` to `nearBottom` of `grid` going `leadWay`
    // (1 down, -1 up, 0 not yet: down); nothing when neither they nor the grid's cells changed since
    // the last time.
    void layOut(const WidgetGridModel& grid, GridFrameIndex& frames, double nearTop, double nearBottom,
                int leadWay);
    // The grid's cells changed: the next layOut asks again.
    void markStale() { m_stale = true; }
    // The one-line texts of the cell `id`, or of every cell, are read again when next asked for.
    void forget(const QString& id);
    void forgetAll();

  private:
    widgets::NoteTextsAhead* m_notes;
    widgets::LinesAhead* m_lines;
    QString m_family; // the family the lines were asked for in
    // The visible part, way and number of cells the texts were asked for with.
    double m_top = 0;
    double m_bottom = -1;
    int m_way = 0;
    int m_rows = -1;
    bool m_stale = true;
};

} // namespace tarvik::scene::grid
