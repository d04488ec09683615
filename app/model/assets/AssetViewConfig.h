#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/SharedOptional.h"

#include <optional>

namespace tarvik::model {

// The size class in which a widget view draws. No JSON form.
enum class WidgetSize { icon, row, small, medium, large, xlarge };

// The orbit camera of a 3-D scene payload. Every member reads as 0 when absent or null.
struct Camera3DConfig {
    double azimuth = 0;
    double elevation = 0;
    double distance = 0;
    double targetX = 0;
    double targetY = 0;
    double targetZ = 0;

    TK_RECORD(Camera3DConfig, TK_FIELD(azimuth, default), TK_FIELD(elevation, default),
              TK_FIELD(distance, default), TK_FIELD_AS(targetX, "target_x", default),
              TK_FIELD_AS(targetY, "target_y", default), TK_FIELD_AS(targetZ, "target_z", default))
};

// How a cell sits in the scene grid. Read under camelCase keys and written under snake_case ones
// ("widget_size", "camera_3d", ...); every decoder also reads the snake_case spelling, so what any
// encoder wrote reads back. A camera that cannot be read is dropped, the rest still reads.
struct AssetViewConfig {
    qint64 widgetSize = 1;
    qint64 widgetRows = 1;
    std::optional<qint64> sortOrder;
    SharedOptional<Camera3DConfig> camera3D; // only a 3-D scene's cell has one
    std::optional<bool> hideTitle;
    std::optional<bool> interactive;

    TK_RECORD_FIELDS(AssetViewConfig, widgetSize, widgetRows, sortOrder, camera3D, hideTitle, interactive)

    static AssetViewConfig decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::Camera3DConfig)
TK_STD_HASH(tarvik::model::AssetViewConfig)
