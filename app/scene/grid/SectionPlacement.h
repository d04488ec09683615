#pragma once

namespace tarvik::scene::grid {

class WidgetGridModel;
class WidgetGridWindowModel;

// Where a section's grid lies in the view that scrolls it, and what follows from it: the grid's
// width (so its columns) and the band of rows it lays out, the window of rows that get tiles, and
// the columns of the loading skeleton before the grid is measured.
class SectionPlacement {
  public:
    SectionPlacement(WidgetGridModel& grid, WidgetGridWindowModel& window)
        : m_grid(grid)
        , m_window(window) {}

    // The grid's width, its top measured from the top of the visible scroll area (negative once
    // scrolled past), and the viewport's height (0: unknown, nothing windowed).
    void place(double gridWidth, double gridMinY, double viewportHeight);
    // The skeleton's width, which sets the column count like the grid's own.
    void setSkeletonWidth(double width);
    // The grid's columns; in a compact window, 4 until the grid or the skeleton has a width.
    int skeletonColumns(bool compactWidth) const;

  private:
    WidgetGridModel& m_grid;
    WidgetGridWindowModel& m_window;
    double m_viewportHeight = 0;
    double m_skeletonWidth = 0;
};

} // namespace tarvik::scene::grid
