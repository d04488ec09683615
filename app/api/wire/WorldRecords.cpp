/*
 * Reads the three shapes of a world record. decodeBase reads the keys they share, and each decode
 * puts that result into the base part of its struct and then adds its own keys, if it has some, so
 * a new shared field has to be read in one place.
 */
#include "WorldRecords.h"

namespace tarvik::api {

ServerOrganizationBase ServerOrganizationBase::decodeBase(const model::KeyedReader& r) {
    ServerOrganizationBase o;
    o.id = r.decode<QString>("id");
    o.name = r.decode<QString>("name");
    o.slug = r.decode<QString>("slug");
    o.iconName = r.optional<QString>("iconName");
    o.tint = r.optional<QString>("tint");
    o.isArchived = r.decode<bool>("isArchived");
    o.featureFlags = r.optional<model::FeatureFlags>("featureFlags");
    o.settings = r.optional<ServerSceneSettings>("settings");
    o.createdAt = r.decode<QString>("createdAt");
    o.updatedAt = r.decode<QString>("updatedAt");
    // lenient, not optional: whatever the server puts under these three keys, the record must
    // still decode.
    o.isVisibleToOrg = r.lenient<bool>("isVisibleToOrg");
    o.notifyOnComplete = r.lenient<bool>("notifyOnComplete");
    o.description = r.lenient<QString>("description");
    return o;
}

ServerOrganization ServerOrganization::decode(const model::KeyedReader& r) {
    // The braces initialise the base subobject, the only part this struct has.
    return {decodeBase(r)};
}

ServerOrganizationSummary ServerOrganizationSummary::decode(const model::KeyedReader& r) {
    ServerOrganizationSummary o;
    // Assigns the base part alone; the members declared in the summary itself are filled below.
    static_cast<ServerOrganizationBase&>(o) = decodeBase(r);
    o.sortOrder = r.optional<qint64>("sortOrder");
    o.metadata = r.optional<model::AnyCodableMap>("metadata");
    o.lastActivityAt = r.optional<QString>("lastActivityAt");
    o.guest = r.optional<bool>("guest");
    return o;
}

ServerOrganizationFull ServerOrganizationFull::decode(const model::KeyedReader& r) {
    ServerOrganizationFull o;
    static_cast<ServerOrganizationBase&>(o) = decodeBase(r);
    o.sortOrder = r.optional<qint64>("sortOrder");
    o.lastActivityAt = r.optional<QString>("lastActivityAt");
    o.scenes = r.decode<std::vector<ServerSceneSummary>>("scenes");
    o.members = r.decode<std::vector<ServerSceneMember>>("members");
    return o;
}

} // namespace tarvik::api
