/*
 * Reads the scene records out of keyed data. The fields common to the three kinds go through one
 * shared row reader; the plain scene and the summary add nothing to it, while the full scene then
 * reads its members, cells, jobs and child scenes from the same reader.
 */
#include "SceneRecords.h"

namespace tarvik::api {

ServerSceneRow ServerSceneRow::decodeRow(const model::KeyedReader& r) {
    ServerSceneRow s;
    s.id = r.decode<QString>("id");
    s.parentId = r.optional<QString>("parentId");
    s.rootSceneId = r.optional<QString>("rootSceneId");
    s.name = r.decode<QString>("name");
    // Required, so a scene without a description must send an empty text, not leave the key out.
    s.description = r.decode<QString>("description");
    s.iconName = r.optional<QString>("iconName");
    s.tint = r.optional<QString>("tint");
    s.slug = r.optional<QString>("slug");
    s.isArchived = r.decode<bool>("isArchived");
    s.isVisibleToOrg = r.optional<bool>("isVisibleToOrg");
    s.notifyOnComplete = r.optional<bool>("notifyOnComplete");
    s.settings = r.optional<ServerSceneSettings>("settings");
    s.metadata = r.optional<model::AnyCodableMap>("metadata");
    s.lastAgentId = r.optional<QString>("lastAgentId");
    s.sortOrder = r.optional<qint64>("sortOrder");
    s.createdAt = r.decode<QString>("createdAt");
    s.updatedAt = r.decode<QString>("updatedAt");
    s.lastActivityAt = r.optional<QString>("lastActivityAt");
    s.guestCount = r.optional<qint64>("guestCount");
    s.guest = r.optional<bool>("guest");
    s.mine = r.optional<bool>("mine");
    return s;
}

ServerScene ServerScene::decode(const model::KeyedReader& r) {
    // The inner value initialises the base part of the aggregate, which is all this record has.
    return {decodeRow(r)};
}

ServerSceneSummary ServerSceneSummary::decode(const model::KeyedReader& r) {
    return {decodeRow(r)};
}

ServerSceneFull ServerSceneFull::decode(const model::KeyedReader& r) {
    ServerSceneFull s;
    // Assigns through the base reference, so just the shared part is replaced; the members added
    // by the full record are filled below.
    static_cast<ServerSceneRow&>(s) = decodeRow(r);
    s.stateHash = r.optional<QString>("stateHash");
    s.members = r.optional<std::vector<ServerSceneMember>>("members");
    // Looked up by hand because the cells need decodeCells and its rule for cells nested too
    // deeply. Absent and null leave the optional empty, while [] gives a present list of zero
    // cells.
    if (const auto cells = r.find("assets"); cells && !cells->isNull())
        s.assets = decodeCells(cells->array());
    s.assetGroupOrder = r.optional<std::vector<QString>>("assetGroupOrder");
    s.jobs = r.optional<std::vector<ServerConversation>>("jobs");
    s.jobCounts = r.optional<ServerJobCounts>("jobCounts");
    // Children are summaries, which hold the shared row alone, so the reading goes one level down
    // and does not recurse.
    s.scenes = r.optional<std::vector<ServerSceneSummary>>("scenes");
    s.expansions = r.optional<std::vector<WidgetExpansion>>("expansions");
    return s;
}

} // namespace tarvik::api
