#include "SearchSnapshot.h"

#include "ISODateFormatter.h"
#include "TextUnits.h"
#include "WorkspaceStoreReader.h"

#include "model/coding/Hashing.h"

#include <algorithm>
#include <string_view>

namespace tarvik::model {

namespace {

using Kind = WorkspaceSearchResult::Kind;
using Navigate = WorkspaceSearchResult::Navigate;

// The query as the matching and the ranking read it.
struct Query {
    explicit Query(const QString& text, const QLocale& locale)
        : folded(locale.toLower(canonicalText(text)))
        , lowered(text.toLower())
        , spaced(QLatin1Char(' ') + lowered) {}

    bool matches(const QString& foldedText) const { return foldedText.contains(folded); }

    QString folded;
    QString lowered;
    QString spaced;
};

// Ends every text in a buffer of texts; a query holding it is matched text by text instead.
constexpr char16_t separator = u'\0';

// Calls `hit` with the index of every item, in order, one of whose `perItem` texts in `texts`
// holds the query.
template <typename Texts, typename Hit>
void eachMatch(const Texts& texts, std::size_t perItem, const Query& query, Hit&& hit) {
    const QStringView all(texts.text);
    const QStringView needle(query.folded);
    const auto& ends = texts.ends;
    if (!needle.contains(QChar(separator))) {
        // A hit cannot run over a separator: it lies inside the text whose end comes next. The
        // plain find costs little per call, where the search is restarted after every hit.
        const std::u16string_view haystack(reinterpret_cast<const char16_t*>(all.utf16()),
                                           static_cast<std::size_t>(all.size()));
        const std::u16string_view wanted(reinterpret_cast<const char16_t*>(needle.utf16()),
                                         static_cast<std::size_t>(needle.size()));
        for (qsizetype from = 0;;) {
            const std::size_t found = haystack.find(wanted, static_cast<std::size_t>(from));
            if (found == std::u16string_view::npos)
                return;
            const auto at = static_cast<qsizetype>(found);
            const auto text =
                static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin());
            const std::size_t item = text / perItem;
            hit(item);
            from = ends[(item + 1) * perItem - 1] + 1;
        }
    }
    for (std::size_t text = 0; text < ends.size(); ++text) {
        const qsizetype start = text == 0 ? 0 : ends[text - 1] + 1;
        if (all.sliced(start, ends[text] - start).contains(needle)) {
            hit(text / perItem);
            text = (text / perItem + 1) * perItem - 1; // on to the next item
        }
    }
}

} // namespace

// --- scenes ---------------------------------------------------------------------------------------

SearchScene::SearchScene(TKScene scene, const QLocale& locale)
    : m_scene(std::move(scene))
    , m_locale(locale)
    , m_worldId(m_scene.worldId())
    , m_foldedName(fold(m_scene.name))
    , m_foldedDescription(fold(m_scene.description))
    , m_title(titleOf(m_scene.name, m_foldedName)) {}

QString SearchScene::fold(const QString& text) const {
    return text.isEmpty() ? QString() : m_locale.toLower(canonicalText(text));
}

SearchScene::Title SearchScene::titleOf(const QString& text, const QString& folded) const {
    Title title{text.toLower(), graphemeCount(text)};
    if (title.lowered == folded)
        title.lowered = folded; // one copy of the text where the two foldings agree
    return title;
}

void SearchScene::Texts::add(const QString& folded) {
    text.append(folded);
    ends.push_back(text.size());
    text.append(QChar(separator));
}

void SearchScene::addTitle(const QString& text, qsizetype& start, qsizetype& size, qsizetype& length) {
    const QString lowered = text.toLower();
    start = m_titles.size();
    size = lowered.size();
    length = graphemeCount(text);
    m_titles.append(lowered);
}

void SearchScene::addCell(const Asset& cell) {
    if (m_scene.isWorld())
        return;
    Cell entry{cell.id, cell.name, cell.type};
    m_cellTexts.add(fold(cell.name));
    m_cellTexts.add(fold(cell.description));
    m_cellTexts.add(cell.type ? fold(*cell.type) : QString());
    addTitle(cell.name, entry.titleStart, entry.titleSize, entry.titleLength);
    m_cells.push_back(std::move(entry));
}

void SearchScene::addJob(const Job& job) {
    JobEntry entry{job.id, job.title, job.status, job.createdAt};
    m_jobTexts.add(fold(job.title));
    addTitle(job.title, entry.titleStart, entry.titleSize, entry.titleLength);
    m_jobs.push_back(std::move(entry));
}

// --- snapshots ------------------------------------------------------------------------------------

SearchSnapshot::SearchSnapshot(std::vector<std::shared_ptr<const SearchScene>> scenes, QLocale locale)
    : m_scenes(std::move(scenes))
    , m_locale(std::move(locale)) {
    m_byId.reserve(m_scenes.size());
    for (const auto& scene : m_scenes)
        m_byId.try_emplace(scene->scene().id, scene.get());
}

std::shared_ptr<const SearchSnapshot> WorkspaceStoreReader::searchSnapshot(const QLocale& locale) const {
    return SearchSnapshot::read(*this, locale);
}

std::shared_ptr<const SearchSnapshot> SearchSnapshot::read(const WorkspaceStoreReader& store,
                                                           const QLocale& locale) {
    std::vector<std::shared_ptr<const SearchScene>> scenes;
    for (TKScene& record : store.sceneStateScenes()) {
        auto scene = std::make_shared<SearchScene>(std::move(record), locale);
        const QString& id = scene->scene().id;
        if (!scene->scene().isWorld()) {
            for (const Asset& cell : store.assets(id))
                scene->addCell(cell);
        }
        for (const Job& job : store.jobs(id))
            scene->addJob(job);
        scenes.push_back(std::move(scene));
    }
    return std::make_shared<const SearchSnapshot>(std::move(scenes), locale);
}

std::optional<QString> SearchSnapshot::worldNameOf(const SearchScene& scene) const {
    if (scene.scene().isWorld())
        return std::nullopt;
    const auto it = m_byId.find(scene.m_worldId);
    return it == m_byId.end() ? std::nullopt : std::optional<QString>(it->second->scene().name);
}

std::vector<WorkspaceSearchResult> SearchSnapshot::search(const QString& text, qint64 limit) const {
    const Query query(text, m_locale);

    // The hits of each kind as they are collected: the scene and the index of the cell or job.
    struct Hit {
        const SearchScene* scene;
        std::size_t item;
    };
    std::vector<Hit> sceneHits;
    std::vector<Hit> cellHits;
    std::vector<Hit> jobHits;
    std::vector<TitleRank> sceneRanks;
    std::vector<TitleRank> cellRanks;
    std::vector<TitleRank> jobRanks;
    const auto collect = [&query](std::vector<Hit>& hits, std::vector<TitleRank>& ranks, Hit hit,
                                  const SearchScene::Title& title) {
        ranks.push_back(
            {loweredMatchLevel(title.lowered, query.lowered, query.spaced), title.length, hits.size()});
        hits.push_back(hit);
    };

    const auto collectItem = [&query](std::vector<Hit>& hits, std::vector<TitleRank>& ranks, Hit hit,
                                      QStringView lowered, qsizetype length) {
        ranks.push_back({loweredMatchLevel(lowered, query.lowered, query.spaced), length, hits.size()});
        hits.push_back(hit);
    };

    for (const auto& held : m_scenes) {
        const SearchScene& scene = *held;
        if (query.matches(scene.m_foldedName) || query.matches(scene.m_foldedDescription))
            collect(sceneHits, sceneRanks, {&scene, 0}, scene.m_title);
        const QStringView titles(scene.m_titles);
        eachMatch(scene.m_cellTexts, 3, query, [&](std::size_t i) {
            const auto& cell = scene.m_cells[i];
            collectItem(cellHits, cellRanks, {&scene, i}, titles.sliced(cell.titleStart, cell.titleSize),
                        cell.titleLength);
        });
        eachMatch(scene.m_jobTexts, 1, query, [&](std::size_t i) {
            const auto& job = scene.m_jobs[i];
            collectItem(jobHits, jobRanks, {&scene, i}, titles.sliced(job.titleStart, job.titleSize),
                        job.titleLength);
        });
    }
    for (auto* ranks : {&sceneRanks, &cellRanks, &jobRanks})
        keepBestRanks(*ranks, limit);

    std::vector<WorkspaceSearchResult> out;
    out.reserve(sceneRanks.size() + cellRanks.size() + jobRanks.size());
    for (const TitleRank& rank : sceneRanks) {
        const TKScene& scene = sceneHits[rank.order].scene->scene();
        WorkspaceSearchResult r;
        r.id = scene.id;
        r.kind = Kind::scene;
        r.title = scene.name;
        if (scene.isWorld())
            r.subtitle = QStringLiteral("World");
        r.iconName = scene.iconName;
        r.tint = scene.tint;
        r.worldName = worldNameOf(*sceneHits[rank.order].scene);
        r.navigate =
            Navigate{sceneHits[rank.order].scene->m_worldId,
                     scene.isWorld() ? std::nullopt : std::optional<QString>(scene.id), std::nullopt};
        out.push_back(std::move(r));
    }
    // Cells and jobs open their scene with the item named; they lie in their world, or in the
    // scene itself when its world is not held.
    const auto item = [this](const SearchScene& scene, Kind kind, const QString& id, const QString& title,
                             const char* param) {
        WorkspaceSearchResult r;
        r.id = id;
        r.kind = kind;
        r.title = title;
        r.worldName = worldNameOf(scene).value_or(scene.scene().name);
        r.navigate =
            Navigate{scene.m_worldId, scene.scene().id, Navigate::Param{QString::fromLatin1(param), id}};
        return r;
    };
    for (const TitleRank& rank : cellRanks) {
        const SearchScene& scene = *cellHits[rank.order].scene;
        const auto& cell = scene.m_cells[cellHits[rank.order].item];
        WorkspaceSearchResult r = item(scene, Kind::asset, cell.id, cell.name, "asset");
        r.subtitle = cell.type;
        out.push_back(std::move(r));
    }
    for (const TitleRank& rank : jobRanks) {
        const SearchScene& scene = *jobHits[rank.order].scene;
        const auto& job = scene.m_jobs[jobHits[rank.order].item];
        WorkspaceSearchResult r = item(scene, Kind::job, job.id, job.title, "job");
        r.subtitle = job.status == JobStatus::done ? QStringLiteral("done") : QStringLiteral("active");
        r.createdAt = searchDateFormatter().string(job.createdAt);
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace tarvik::model
