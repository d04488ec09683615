/*
 * Codes scene layers and the destinations offered for a move, with matching keys in both
 * directions.
 */
#include "SceneLayer.h"

namespace tarvik::model {

SceneLayerInfo SceneLayerInfo::decode(const KeyedReader& r) {
    SceneLayerInfo l;
    l.id = r.decode<QString>("id");
    l.slug = r.decode<QString>("slug");
    l.name = r.decode<QString>("name");
    l.detail = r.decode<QString>("detail");
    // An unlisted text becomes `custom`: "team" reads as `custom` and is written back as that.
    l.kind = r.decode<Kind>("kind");
    l.sortOrder = r.decode<qint64>("sortOrder");
    return l;
}

void SceneLayerInfo::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("slug", slug);
    w.encode("name", name);
    w.encode("detail", detail);
    w.encode("kind", kind);
    w.encode("sortOrder", sortOrder);
}

SceneLayerDestination SceneLayerDestination::decode(const KeyedReader& r) {
    SceneLayerDestination d;
    // The only member that may be absent; label, detail and kind are required.
    d.value = r.optional<QString>("value");
    d.label = r.decode<QString>("label");
    d.detail = r.decode<QString>("detail");
    // Plain text here, not the layer's Kind enum, so an unfamiliar kind is kept as it came.
    d.kind = r.decode<QString>("kind");
    return d;
}

void SceneLayerDestination::encode(KeyedWriter& w) const {
    w.encode("value", value);
    w.encode("label", label);
    w.encode("detail", detail);
    w.encode("kind", kind);
}

} // namespace tarvik::model
