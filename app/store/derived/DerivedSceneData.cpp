/*
 * Works out jobs, group order, the local workstation, members and user ids from cells and held
 * scenes. The functions keep no state of their own, and only syncParentCell changes the StoreState
 * it is given. field() and textField() fold a missing field map, a missing key and a value that is
 * not text into one empty result, so their callers have a single case to handle.
 */
#include "DerivedSceneData.h"

#include "model/workspace/ScheduleConfig.h"
#include "services/ServerConfig.h"

#include <array>

namespace tarvik::store::derived {

namespace {

// The pointer is borrowed from the cell: use it only while the cell lives and its fields stay
// unchanged.
const model::AnyCodable* field(const model::Asset& cell, const char* key) {
    return cell.fields ? cell.fields->find(QLatin1String(key)) : nullptr;
}

std::optional<QString> textField(const model::Asset& cell, const char* key) {
    const model::AnyCodable* value = field(cell, key);
    return value ? value->textValue() : std::nullopt;
}

} // namespace

std::optional<model::Job> jobFromScheduleAsset(const model::Asset& cell, const QString& sceneId,
                                               model::TKDate now) {
    // The external id becomes the job's id, so a cell without one cannot be turned into a job.
    if (!cell.externalId)
        return std::nullopt;
    std::optional<model::ScheduleConfig> schedule = cell.scheduleConfig();
    if (!schedule) {
        model::ScheduleConfig built;
        built.cron = textField(cell, "cron");
        const model::AnyCodable* enabled = field(cell, "enabled");
        // A missing "enabled" and one that is not a boolean both count as true; only an explicit
        // false switches the built schedule off.
        built.enabled = (enabled ? enabled->boolValue() : std::nullopt).value_or(true);
        built.prompt = textField(cell, "prompt");
        schedule = std::move(built);
    }
    std::optional<model::TKDate> nextRunAt;
    // A text that does not parse leaves the next run empty and does not drop the job.
    if (const auto text = textField(cell, "next_run_at"))
        nextRunAt = model::parseISO8601(*text, true);

    model::Job job;
    job.id = *cell.externalId;
    job.sceneId = sceneId;
    job.title = cell.name;
    // Set even when the schedule is disabled; that state is carried by the schedule's own enabled
    // value.
    job.status = model::JobStatus::active;
    // Has to come before the next line, which moves the schedule away.
    job.prompt = schedule->prompt;
    job.schedule = std::move(schedule);
    job.nextRunAt = nextRunAt;
    job.createdAt = now;
    job.updatedAt = now;
    return job;
}

std::vector<QString> defaultAssetGroupOrder(const CellMap& cells) {
    static const std::array<QLatin1String, 4> order{QLatin1String("Scenes"), QLatin1String("Jobs"),
                                                    QLatin1String("Assets"), QLatin1String("Accounts")};
    // One flag per entry of `order`, so duplicates collapse and the cells' own order has no
    // effect. Cells grouped "Assets", "Scenes", "Assets" and "Notes" set flags 0 and 2 and give
    // "Scenes", "Assets".
    std::array<bool, 4> present{};
    for (const Cell& cell : cells) {
        if (!cell->group)
            continue;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (*cell->group == order[i])
                present[i] = true;
        }
    }
    std::vector<QString> groups;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (present[i])
            groups.emplace_back(order[i]);
    }
    return groups;
}

QString parentCellId(const QString& sceneId) {
    return QStringLiteral("ast_scene_") + sceneId;
}

void syncParentCell(StoreState& state, const QString& sceneId) {
    const SceneState* held = state.state(sceneId);
    if (!held || !held->scene.parentId)
        return;
    const QString parentId = *held->scene.parentId;
    const QString cellId = parentCellId(sceneId);
    const SceneState* parent = state.state(parentId);
    // Keeps the edits below from indexing a cell the parent does not have.
    if (!parent || !parent->assets.contains(cellId))
        return;
    // Copied before the state is edited, so the edits do not rely on `held` staying valid.
    const QString name = held->scene.name;
    const QString description = held->scene.description;
    state.editState(parentId)->assets[cellId].edit().name = name;
    state.editState(parentId)->assets[cellId].edit().description = description;
}

bool belongsToHost(const model::Asset& cell, const QString& hostName) {
    // The match is exact, including case, and a cell without the field does not match even an
    // empty host name.
    const auto host = textField(cell, "hostname");
    return host && *host == hostName;
}

std::optional<QString> localWorkstationCell(const CellMap& cells, const QString& hostName) {
    std::optional<QString> only;
    int count = 0;
    for (const Cell& shared : cells) {
        const model::Asset& cell = *shared;
        if (!cell.type || *cell.type != kWorkstationType)
            continue;
        if (belongsToHost(cell, hostName))
            return cell.id;
        ++count;
        only = cell.id;
    }
    // `only` holds the last workstation seen, so it counts only if it was the sole one. For host
    // "c", cells "a" and "b" give nothing, while "a" alone is taken despite its different name.
    return count == 1 ? only : std::nullopt;
}

std::vector<model::SceneMember> members(const StoreState& state, const QString& sceneId) {
    std::vector<model::SceneMember> result;
    if (const SceneState* held = state.state(sceneId)) {
        result.reserve(static_cast<std::size_t>(held->members.size()));
        for (const model::SceneMember& member : held->members)
            result.push_back(member);
    }
    return result;
}

std::optional<QString> userIdForScene(const StoreState& state, const model::TKScene& scene,
                                      const std::optional<QString>& currentUserId) {
    const model::TKScene* world = state.worldOf(scene);
    // A scene whose world is not found is judged by its own account id.
    const model::TKScene& record = world ? *world : scene;
    if (auto userId = services::ServerConfig::userIdOfAccount(record.accountId))
        return userId;
    return currentUserId;
}

} // namespace tarvik::store::derived
