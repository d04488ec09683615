/*
 * Tells whether two states of a scene differ and names the first difference as a short string.
 * firstDifference() asks sceneDifference() about the record, then compares the maps and the
 * smaller fields, and leaves it to jobsDifference() to word a difference in the jobs. The checks
 * run in a fixed order and stop at the first hit, so the name returned says nothing about the
 * fields that come after it.
 */
#include "SceneState.h"

#include "model/coding/Hashing.h"

namespace tarvik::store {

namespace {

// Equal when both hold the same ids with equal records. Maps that share their contents (one an
// unchanged copy of the other) are equal without a look at the records.
template <class T> bool sameEntries(const QHash<QString, T>& a, const QHash<QString, T>& b) {
    if (a.isSharedWith(b))
        return true;
    // With equal sizes one walk is enough: keys are unique, so when every key of `a` is found in
    // `b`, `b` can have none left over.
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend() || !(it.value() == other.value()))
            return false;
    }
    return true;
}

// Called for maps already found to differ. Membership is reported before content: held {a, b}
// against next {b, c, d} gives "jobs.membership(+2 -1)", and one job swapped for another gives "+1
// -1" although the sizes agree.
QString jobsDifference(const JobMap& held, const JobMap& next) {
    qsizetype arrived = 0;
    qsizetype gone = 0;
    for (auto it = next.cbegin(); it != next.cend(); ++it) {
        if (!held.contains(it.key()))
            ++arrived;
    }
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (!next.contains(it.key()))
            ++gone;
    }
    if (arrived != 0 || gone != 0)
        return QStringLiteral("jobs.membership(+") + QString::number(arrived) + QStringLiteral(" -") +
               QString::number(gone) + QLatin1Char(')');
    // From here on both maps hold the same ids, so each lookup in `next` below is for an id it
    // has. The "?" stays when no record compares unequal.
    QString id = QStringLiteral("?");
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (!(it.value() == next.value(it.key()))) {
            id = it.key().left(12);
            break;
        }
    }
    return QStringLiteral("jobs.changed(") + id + QLatin1Char(')');
}

} // namespace

// Everything but the record keeps its default, so the role and the job counts are unset, which is
// not the same as counts of zero.
SceneState SceneState::listed(model::TKScene scene) {
    SceneState state;
    state.scene = std::move(scene);
    return state;
}

std::optional<QString> sceneDifference(const model::TKScene& r, const model::TKScene& n) {
    using model::valueEquals;
    // The record's own value comparison answers the common case (nothing changed) at once; the walk
    // below only names the first field that differs.
    if (r.sameValue(n))
        return std::nullopt;
    const auto named = [](const char* name) { return std::optional<QString>(QString::fromLatin1(name)); };
    if (!valueEquals(r.id, n.id) || !valueEquals(r.accountId, n.accountId))
        return named("scene.identity");
    if (!valueEquals(r.name, n.name))
        return named("scene.name");
    if (!valueEquals(r.description, n.description))
        return named("scene.description");
    if (!valueEquals(r.iconName, n.iconName))
        return named("scene.iconName");
    if (!valueEquals(r.tint, n.tint))
        return named("scene.tint");
    if (!valueEquals(r.slug, n.slug))
        return named("scene.slug");
    if (!valueEquals(r.parentId, n.parentId) || !valueEquals(r.rootSceneId, n.rootSceneId))
        return named("scene.parent");
    if (r.isArchived != n.isArchived)
        return named("scene.isArchived");
    if (r.isVisibleToOrg != n.isVisibleToOrg)
        return named("scene.isVisibleToOrg");
    if (r.notifyOnComplete != n.notifyOnComplete)
        return named("scene.notifyOnComplete");
    if (r.requireApproval != n.requireApproval)
        return named("scene.requireApproval");
    if (!valueEquals(r.approvalRules, n.approvalRules))
        return named("scene.approvalRules");
    if (!valueEquals(r.lastAgentId, n.lastAgentId))
        return named("scene.lastAgentId");
    if (!(r.featureFlags == n.featureFlags))
        return named("scene.featureFlags");
    if (!valueEquals(r.hooks, n.hooks))
        return named("scene.hooks");
    if (!valueEquals(r.theme, n.theme))
        return named("scene.theme");
    if (r.guestCount != n.guestCount || r.viewerIsGuest != n.viewerIsGuest || r.isMine != n.isMine)
        return named("scene.audience");
    if (!valueEquals(r.lastActivityAt, n.lastActivityAt))
        return named("scene.lastActivityAt");
    if (!valueEquals(r.updatedAt, n.updatedAt))
        return named("scene.updatedAt");
    if (r.sortOrder != n.sortOrder)
        return named("scene.sortOrder");
    if (!valueEquals(r.metadata, n.metadata))
        return named("scene.metadata");
    // A difference that sameValue() sees but no check above covers ends here as none, so a field
    // added to the record needs a check of its own before a change in it is reported.
    return std::nullopt;
}

std::optional<QString> SceneState::firstDifference(const SceneState& next) const {
    if (auto name = sceneDifference(scene, next.scene))
        return name;
    // Cells that both states still share are equal by pointer, so only cells that were replaced or
    // edited cost a comparison of their fields.
    if (!sameEntries(assets, next.assets))
        return QStringLiteral("assets");
    if (!sameEntries(members, next.members))
        return QStringLiteral("members");
    if (!sameEntries(jobs.entries(), next.jobs.entries()))
        return jobsDifference(jobs, next.jobs);
    if (!model::valueEquals(assetGroupOrder, next.assetGroupOrder))
        return QStringLiteral("assetGroupOrder");
    if (!model::valueEquals(layers, next.layers))
        return QStringLiteral("layers");
    if (!model::valueEquals(layerDestinations, next.layerDestinations))
        return QStringLiteral("layerDestinations");
    if (myRole != next.myRole)
        return QStringLiteral("myRole");
    // Unset counts differ from counts that are all 0, so the first counts to arrive are reported
    // even when every one of them is zero.
    if (jobCounts != next.jobCounts)
        return QStringLiteral("jobCounts");
    return std::nullopt;
}

} // namespace tarvik::store
