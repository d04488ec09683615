#pragma once

#include "model/assets/Asset.h"

#include <QString>

#include <optional>

namespace tarvik::scene::grid {

// What the pieces of a section read of it: its cells by id, its scene and its select mode.
class SectionCells {
  public:
    // The section's cell of that id, or null.
    virtual const model::Asset* cellOf(const QString& id) const = 0;
    // The scene the section shows.
    virtual QString sectionScene() const = 0;
    // Whether the section is in select mode.
    virtual bool selecting() const = 0;
    // The label the cell is marked with in select mode (none: not marked).
    virtual std::optional<QString> annotationLabelOf(const model::Asset& asset) const = 0;

  protected:
    ~SectionCells() = default;
};

} // namespace tarvik::scene::grid
