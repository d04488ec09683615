#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik::scene::grid {

class WidgetGridModel;

// How a person moves a section's tiles: by dragging one over the others, or to the top or the
// bottom from its menu. While tiles move the grid shows a local order of its own; the page is
// handed the new order when a drop or a move to an edge changed it. The order a drag started from
// is its baseline, so a drop that puts every tile back sends nothing.
class SectionReorder {
  public:
    // What the reorder needs of its section.
    class Host {
      public:
        // Lays the grid out again in the local order (the cells' own order when there is none).
        virtual void applyOrder() = 0;
        // The dragged tile or the local order changed.
        virtual void reorderChanged() = 0;
        // Hands a changed order to the page (nothing when it takes none).
        virtual void commitOrder(const QStringList& order) = 0;

      protected:
        ~Host() = default;
    };

    SectionReorder(const WidgetGridModel& grid, Host& host)
        : m_grid(grid)
        , m_host(host) {}

    const std::optional<QString>& dragged() const { return m_dragged; }
    const std::optional<QStringList>& localOrder() const { return m_localOrder; }
    const std::optional<QStringList>& baselineOrder() const { return m_baselineOrder; }

    // False, starting nothing, for a cell not in the grid, a linked scene or a schedule.
    bool startDrag(const QString& id);
    // The pointer is over `targetId` at `x` in the target's own coordinates.
    void dragOver(const QString& targetId, double x);
    // A drop on a tile: ends the drag and commits the order when it moved.
    void drop();
    // A drag that ended anywhere but on a tile (or was ended by a change of the tile).
    void cancelDrag();

    bool canMoveToTop(const QString& id) const;
    bool canMoveToBottom(const QString& id) const;
    // Moves the cell to an edge in a local order and commits it; nothing for a cell not in the grid.
    void moveToEdge(const QString& id, bool toTop);
    // Drops the local order: the grid shows the cells' own order again.
    void releaseLocalOrder();

  private:
    void setDragged(std::optional<QString> id);

    const WidgetGridModel& m_grid;
    Host& m_host;
    std::optional<QString> m_dragged;
    std::optional<QStringList> m_localOrder;
    std::optional<QStringList> m_baselineOrder;
};

} // namespace tarvik::scene::grid
