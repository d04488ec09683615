#pragma once

#include "kit/icons/IconTileStyle.h"

#include <QString>

namespace tarvik::model {
class Settings;
}

namespace tarvik::scene {

// The style of a scene's icon tiles, kept per scene under "iconTileStyle:<scene id>" in the
// application's settings ("monoDark", "paper" or "hairline"; none, or a value that names no style,
// reads as monoDark).
class SceneTileStyle {
  public:
    explicit SceneTileStyle(model::Settings& settings)
        : m_settings(settings) {}

    kit::IconTileStyle style() const { return m_style; }
    // The stored style of the scene; true when it is another than the one held.
    bool load(const QString& sceneId);
    // Stores the style for the scene; true when it is another than the one held.
    bool set(const QString& sceneId, kit::IconTileStyle style);

  private:
    bool take(kit::IconTileStyle style);

    model::Settings& m_settings;
    kit::IconTileStyle m_style = kit::IconTileStyle::MonoDark;
};

} // namespace tarvik::scene
