#include "IconRecords.h"

namespace tarvik::services {

IconsResponse::IconCategory IconsResponse::IconCategory::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("name"), r.decode<std::vector<QString>>("icons")};
}

void IconsResponse::IconCategory::encode(model::KeyedWriter& w) const {
    w.encode("name", name);
    w.encode("icons", icons);
}

IconsResponse::TintColor IconsResponse::TintColor::decode(const model::KeyedReader& r) {
    return {r.decode<QString>("hex"), r.decode<QString>("name")};
}

void IconsResponse::TintColor::encode(model::KeyedWriter& w) const {
    w.encode("hex", hex);
    w.encode("name", name);
}

IconsResponse IconsResponse::decode(const model::KeyedReader& r) {
    IconsResponse i;
    i.organizationIcons = r.optional<std::vector<IconCategory>>("organizationIcons");
    i.sceneIcons = r.optional<std::vector<IconCategory>>("sceneIcons");
    i.tintColors = r.decode<std::vector<TintColor>>("tintColors");
    return i;
}

} // namespace tarvik::services
