#include "LocalSearch.h"

#include "ISODateFormatter.h"

#include "model/coding/Hashing.h"

#include <unordered_map>

namespace tarvik::model {

namespace {

class Matcher {
  public:
    Matcher(const QString& query, const QLocale& locale)
        : m_locale(locale)
        , m_query(fold(query)) {}
    bool matches(const QString& text) const { return fold(text).contains(m_query); }

  private:
    QString fold(const QString& text) const { return m_locale.toLower(canonicalText(text)); }
    QLocale m_locale;
    QString m_query;
};

using Navigate = WorkspaceSearchResult::Navigate;

// A scene hit opens the scene, or just the world for a world.
Navigate sceneTarget(const TKScene& scene) {
    return {scene.worldId(), scene.isWorld() ? std::nullopt : std::optional<QString>(scene.id), std::nullopt};
}

// A cell or job hit opens its scene (a world too, for its jobs) with the item named.
Navigate itemTarget(const TKScene& scene, const QString& name, const QString& id) {
    return {scene.worldId(), scene.id, Navigate::Param{name, id}};
}

} // namespace

std::vector<WorkspaceSearchResult> localSearch(const QString& query, const WorkspaceStoreReader& store,
                                               qint64 limit, const QLocale& locale) {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return {};
    const Matcher matcher(trimmed, locale);

    const std::vector<TKScene> scenes = store.sceneStateScenes();
    std::unordered_map<QString, const TKScene*> byId;
    byId.reserve(scenes.size());
    for (const auto& scene : scenes)
        byId.try_emplace(scene.id, &scene);

    using Kind = WorkspaceSearchResult::Kind;
    std::vector<WorkspaceSearchResult> sceneHits;
    std::vector<WorkspaceSearchResult> cellHits;
    std::vector<WorkspaceSearchResult> jobHits;

    for (const auto& scene : scenes) {
        std::optional<QString> worldName;
        if (!scene.isWorld()) {
            if (auto it = byId.find(scene.worldId()); it != byId.end())
                worldName = it->second->name;
        }

        if (matcher.matches(scene.name) || matcher.matches(scene.description)) {
            WorkspaceSearchResult r;
            r.id = scene.id;
            r.kind = Kind::scene;
            r.title = scene.name;
            if (scene.isWorld())
                r.subtitle = QStringLiteral("World");
            r.iconName = scene.iconName;
            r.tint = scene.tint;
            r.worldName = worldName;
            r.navigate = sceneTarget(scene);
            sceneHits.push_back(std::move(r));
        }

        const QString containerName = worldName.value_or(scene.name);

        // Cells directly in a world are not searched.
        if (!scene.isWorld()) {
            for (const auto& cell : store.assets(scene.id)) {
                if (!matcher.matches(cell.name) && !matcher.matches(cell.description) &&
                    !(cell.type && matcher.matches(*cell.type)))
                    continue;
                WorkspaceSearchResult r;
                r.id = cell.id;
                r.kind = Kind::asset;
                r.title = cell.name;
                r.subtitle = cell.type;
                r.worldName = containerName;
                r.navigate = itemTarget(scene, QStringLiteral("asset"), cell.id);
                cellHits.push_back(std::move(r));
            }
        }

        for (const auto& job : store.jobs(scene.id)) {
            if (!matcher.matches(job.title))
                continue;
            WorkspaceSearchResult r;
            r.id = job.id;
            r.kind = Kind::job;
            r.title = job.title;
            r.subtitle = job.status == JobStatus::done ? QStringLiteral("done") : QStringLiteral("active");
            r.worldName = containerName;
            r.createdAt = searchDateFormatter().string(job.createdAt);
            r.navigate = itemTarget(scene, QStringLiteral("job"), job.id);
            jobHits.push_back(std::move(r));
        }
    }

    std::vector<WorkspaceSearchResult> out = rankByTitle(std::move(sceneHits), trimmed, limit);
    for (auto* hits : {&cellHits, &jobHits}) {
        auto ranked = rankByTitle(std::move(*hits), trimmed, limit);
        out.insert(out.end(), std::make_move_iterator(ranked.begin()), std::make_move_iterator(ranked.end()));
    }
    return out;
}

} // namespace tarvik::model
