#include "AssetViewConfig.h"

namespace tarvik::model {

namespace {

// The server's camelCase key, else the snake_case key this record writes: a decoder that converts
// no keys reads what either wrote.
std::string_view either(const KeyedReader& r, std::string_view camel, std::string_view snake) {
    return r.contains(camel) || !r.contains(snake) ? camel : snake;
}

} // namespace

AssetViewConfig AssetViewConfig::decode(const KeyedReader& r) {
    AssetViewConfig c;
    c.widgetSize = r.value<qint64>(either(r, "widgetSize", "widget_size"), 1);
    c.widgetRows = r.value<qint64>(either(r, "widgetRows", "widget_rows"), 1);
    c.sortOrder = r.optional<qint64>(either(r, "sortOrder", "sort_order"));
    c.camera3D = r.lenient<Camera3DConfig>(either(r, "camera3D", "camera_3d"));
    c.hideTitle = r.optional<bool>(either(r, "hideTitle", "hide_title"));
    c.interactive = r.optional<bool>("interactive");
    return c;
}

void AssetViewConfig::encode(KeyedWriter& w) const {
    w.encode("widget_size", widgetSize);
    w.encode("widget_rows", widgetRows);
    w.encode("sort_order", sortOrder);
    w.encode("camera_3d", camera3D);
    w.encode("hide_title", hideTitle);
    w.encode("interactive", interactive);
}

} // namespace tarvik::model
