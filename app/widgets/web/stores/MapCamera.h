#pragma once
// A web map's camera as a page reports it.
#include <QByteArray>

#include <optional>

namespace tarvik::widgets::web {

struct MapCamera {
    double lng = 0;
    double lat = 0;
    double zoom = 0;
    double bearing = 0;
    double pitch = 0;
    friend bool operator==(const MapCamera&, const MapCamera&) = default;
};

// Compact JSON with exactly the five keys; none when a value is not finite.
std::optional<QByteArray> encodeCameraChecked(const MapCamera& camera);
// The same for values already known to be finite (otherwise "null" stands for the camera).
QByteArray encodeCamera(const MapCamera& camera);
// All five keys required, each a number; none otherwise.
std::optional<MapCamera> decodeCamera(const QByteArray& json);

} // namespace tarvik::widgets::web
