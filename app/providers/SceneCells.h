#pragma once

#include "model/assets/Asset.h"

#include <QObject>

#include <vector>

namespace tarvik::providers {

// The scene's cells as the add-to-scene sheet knows them, shared with each provider page it opens:
// the sheet owns the list, pages read it and write it back, and everyone hears each change.
class SceneCells final : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    const std::vector<model::Asset>& cells() const { return m_cells; }
    void setCells(std::vector<model::Asset> cells) {
        m_cells = std::move(cells);
        Q_EMIT changed();
    }
    void append(const model::Asset& cell) {
        m_cells.push_back(cell);
        Q_EMIT changed();
    }
    // Removes every cell with this id.
    void remove(const QString& cellId) {
        std::erase_if(m_cells, [&](const model::Asset& c) { return c.id == cellId; });
        Q_EMIT changed();
    }

  Q_SIGNALS:
    void changed();

  private:
    std::vector<model::Asset> m_cells;
};

} // namespace tarvik::providers
