/*
 * Turns a map camera into a flat JSON object of five numbers and back. What the checked encoder
 * writes the decoder accepts, while the "null" text that can stand for a camera reads back as
 * none.
 */
#include "widgets/web/stores/MapCamera.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"
#include "model/coding/DecodingError.h"

#include <cmath>

namespace tarvik::widgets::web {

std::optional<QByteArray> encodeCameraChecked(const MapCamera& c) {
    // JSON has no number for NaN or infinity, so one such value rejects the camera before anything
    // is written.
    for (double v : {c.lng, c.lat, c.zoom, c.bearing, c.pitch})
        if (!std::isfinite(v))
            return std::nullopt;
    return model::JSONEncoder::serialize(boost::json::object{
        {"lng", c.lng}, {"lat", c.lat}, {"zoom", c.zoom}, {"bearing", c.bearing}, {"pitch", c.pitch}});
}

QByteArray encodeCamera(const MapCamera& camera) {
    return encodeCameraChecked(camera).value_or(QByteArray("null"));
}

std::optional<MapCamera> decodeCamera(const QByteArray& json) {
    boost::json::value doc;
    try {
        doc = model::parseJSON(json);
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
    const auto* o = doc.if_object();
    if (!o)
        return std::nullopt;
    MapCamera c;
    const std::pair<const char*, double*> fields[] = {
        {"lng", &c.lng}, {"lat", &c.lat}, {"zoom", &c.zoom}, {"bearing", &c.bearing}, {"pitch", &c.pitch}};
    for (const auto& [key, out] : fields) {
        // An integer such as 3 counts as a number and becomes 3.0; the text "3" or a missing key
        // gives none, and extra keys are ignored.
        const auto* v = o->if_contains(key);
        if (!v || !v->is_number())
            return std::nullopt;
        *out = v->to_number<double>();
    }
    return c;
}

} // namespace tarvik::widgets::web
