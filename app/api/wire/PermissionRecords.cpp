/*
 * Reads and writes the account's permissions, with the reply decoding its list entry by entry
 * through Permission, and the same keys in both directions.
 */
#include "PermissionRecords.h"

namespace tarvik::api {

Permission Permission::decode(const model::KeyedReader& r) {
    // Filled by position: required comes before granted, and swapping the two flags would still
    // compile.
    return {r.decode<QString>("id"), r.decode<QString>("name"), r.decode<QString>("description"),
            r.decode<bool>("required"), r.decode<bool>("granted")};
}

void Permission::encode(model::KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("description", description);
    w.encode("required", required);
    w.encode("granted", granted);
}

PermissionsResponse PermissionsResponse::decode(const model::KeyedReader& r) {
    // The summary flag is taken as sent, not worked out from the list.
    return {r.decode<std::vector<Permission>>("permissions"), r.decode<bool>("allRequiredGranted"),
            r.decode<QString>("reauthUrl")};
}

void PermissionsResponse::encode(model::KeyedWriter& w) const {
    w.encode("permissions", permissions);
    w.encode("allRequiredGranted", allRequiredGranted);
    w.encode("reauthUrl", reauthUrl);
}

} // namespace tarvik::api
