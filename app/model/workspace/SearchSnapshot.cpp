#include "SearchSnapshot.h"

#include "ISODateFormatter.h"
#include "TextUnits.h"
#include "WorkspaceStoreReader.h"

#include "model/coding/Hashing.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvik::model {

namespace {

using Kind = WorkspaceSearchResult::Kind;
using Navigate = WorkspaceSearchResult::Navigate;

// Where `needle` (not empty) next starts in `haystack` at or after `from`, or -1. Most of a key
// press goes here: texts are short and hits dense, so the scan is inline, eight places at a time
// where the processor allows, and tests the query's first two units together before comparing the
// rest.
qsizetype nextAt(QStringView haystack, QStringView needle, qsizetype from) {
    const char16_t* text = haystack.utf16();
    const char16_t* wanted = needle.utf16();
    const qsizetype size = needle.size();
    const qsizetype last = haystack.size() - size; // the last place a hit can start
    const auto restMatches = [&](qsizetype at, qsizetype done) {
        return std::equal(wanted + done, wanted + size, text + at + done);
    };
    qsizetype at = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    // Every place tested lies at or before `last`; with two units tested, the eight after them
    // are then inside the text too.
    const __m128i first = _mm_set1_epi16(static_cast<short>(wanted[0]));
    const __m128i second = _mm_set1_epi16(static_cast<short>(size > 1 ? wanted[1] : 0));
    for (; at + 7 <= last; at += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        __m128i found = _mm_cmpeq_epi16(here, first);
        if (size > 1) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 1));
            found = _mm_and_si128(found, _mm_cmpeq_epi16(next, second));
        }
        // Two bits per unit, both set where the unit matched.
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(found)); mask != 0;) {
            const int bit = __builtin_ctz(mask);
            mask &= ~(3u << bit);
            const qsizetype place = at + bit / 2;
            if (restMatches(place, std::min<qsizetype>(size, 2)))
                return place;
        }
    }
#endif
    for (; at <= last; ++at)
        if (text[at] == wanted[0] && restMatches(at, 1))
            return at;
    return -1;
}

// The query as the matching and the ranking read it.
struct Query {
    explicit Query(const QString& text, const QLocale& locale)
        : folded(locale.toLower(canonicalText(text)))
        , lowered(text.toLower())
        , spaced(QLatin1Char(' ') + lowered) {}

    bool matches(const QString& foldedText) const {
        return folded.isEmpty() || nextAt(foldedText, folded, 0) >= 0;
    }

    QString folded;
    QString lowered;
    QString spaced;
};

// Ends every text in a buffer of texts; a query holding it is matched text by text instead.
constexpr char16_t separator = u'\0';

// Calls `hit` with the index of every item, in order, one of whose `perItem` texts in `texts`
// holds the query, and which is `wanted` (asked just before, as a hit may change the answer for
// the items after it). While `roomy` holds, every item is wanted. The texts of an item that is
// not wanted need not be read: once a kind holds as many hits as it shows, most items cannot rank
// above them by their title's size alone.
template <typename Texts, typename Roomy, typename Wanted, typename Hit>
void eachMatch(const Texts& texts, std::size_t perItem, const Query& query, Roomy&& roomy, Wanted&& wanted,
               Hit&& hit) {
    const QStringView all(texts.text);
    const QStringView needle(query.folded);
    const auto& ends = texts.ends;
    if (needle.isEmpty()) {
        for (std::size_t item = 0; item < ends.size() / perItem; ++item)
            if (wanted(item))
                hit(item);
        return;
    }
    if (!needle.contains(QChar(separator))) {
        // A hit cannot run over a separator: it lies inside the item whose last text ends next.
        // The texts are scanned a run of wanted items at a time (the run's items were wanted when
        // it was made; each hit is asked again): while the kind has room, the run is every item
        // left; after that, items that are not wanted are skipped without a look at their texts.
        constexpr std::size_t longestRun = 32;
        const auto& itemEnds = texts.itemEnds;
        const std::size_t count = itemEnds.size();
        std::size_t runEnd = 0;
        bool roomyRun = false;
        for (std::size_t item = 0; item < count;) {
            if (item >= runEnd) {
                roomyRun = roomy();
                if (roomyRun) {
                    runEnd = count;
                } else {
                    if (!wanted(item)) {
                        ++item;
                        continue;
                    }
                    runEnd = item + 1;
                    while (runEnd < count && runEnd - item < longestRun && wanted(runEnd))
                        ++runEnd;
                }
            }
            const qsizetype start = item == 0 ? 0 : itemEnds[item - 1] + 1;
            const qsizetype at = nextAt(all.first(itemEnds[runEnd - 1]), needle, start);
            if (at < 0) {
                item = runEnd;
                continue;
            }
            while (itemEnds[item] < at)
                ++item;
            if (wanted(item)) {
                hit(item);
                if (roomyRun && !roomy())
                    runEnd = item + 1; // full now: the items after it are asked one by one
            }
            ++item;
        }
        return;
    }
    for (std::size_t text = 0; text < ends.size(); ++text) {
        if (text % perItem == 0 && !wanted(text / perItem)) {
            text += perItem - 1; // on to the next item
            continue;
        }
        const qsizetype start = text == 0 ? 0 : ends[text - 1] + 1;
        if (all.sliced(start, ends[text] - start).contains(needle)) {
            hit(text / perItem);
            text = (text / perItem + 1) * perItem - 1; // on to the next item
        }
    }
}

// The best `limit` hits of one kind, kept as the hits come (in the order they are collected): a
// key press ranks every hit but keeps only the ones shown.
template <typename Hit> class BestHits {
  public:
    explicit BestHits(qint64 limit)
        : m_limit(limit <= 0 ? 0 : static_cast<std::size_t>(limit)) {}

    // Whether fewer hits are kept than shown: any hit is kept then, whatever its rank.
    bool hasRoom() const { return m_kept.size() < m_limit; }

    // Whether a hit whose level is at best `bestLevel` may still be kept: once the kept hits are
    // all better, a later hit needs no ranking at all.
    bool mayTake(int bestLevel, qsizetype length) const {
        if (m_limit == 0)
            return false; // a kind that shows no hits keeps none (and has no worst one to beat)
        if (m_kept.size() < m_limit)
            return true;
        const TitleRank& worst = m_kept.front().rank;
        return bestLevel < worst.level || (bestLevel == worst.level && length < worst.length);
    }

    void offer(int level, qsizetype length, Hit hit) {
        const TitleRank rank{level, length, m_offered++};
        if (m_kept.size() < m_limit) {
            m_kept.push_back({rank, hit});
            std::push_heap(m_kept.begin(), m_kept.end(), worse);
        } else if (m_limit > 0 && rank < m_kept.front().rank) {
            // A hit alike to the worst kept one in level and length came later and stays out.
            std::pop_heap(m_kept.begin(), m_kept.end(), worse);
            m_kept.back() = {rank, hit};
            std::push_heap(m_kept.begin(), m_kept.end(), worse);
        }
    }

    // The kept hits, best first.
    std::vector<Hit> ranked() {
        std::sort_heap(m_kept.begin(), m_kept.end(), worse);
        std::vector<Hit> out;
        out.reserve(m_kept.size());
        for (const Entry& entry : m_kept)
            out.push_back(entry.hit);
        return out;
    }

  private:
    struct Entry {
        TitleRank rank;
        Hit hit;
    };
    // The heap's front is the worst hit kept.
    static bool worse(const Entry& a, const Entry& b) { return a.rank < b.rank; }

    std::size_t m_limit;
    std::size_t m_offered = 0;
    std::vector<Entry> m_kept;
};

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

SearchScene::TitleSpan SearchScene::addTitle(const QString& text) {
    const QString lowered = text.toLower();
    const TitleSpan span{static_cast<std::int32_t>(m_titles.size()),
                         static_cast<std::int32_t>(lowered.size()),
                         static_cast<std::int32_t>(graphemeCount(text))};
    m_titles.append(lowered);
    return span;
}

void SearchScene::addCell(const Asset& cell) {
    if (m_scene.isWorld())
        return;
    m_cellTexts.add(fold(cell.name));
    m_cellTexts.add(fold(cell.description));
    m_cellTexts.add(cell.type ? fold(*cell.type) : QString());
    m_cellTexts.endItem();
    m_cellTitles.push_back(addTitle(cell.name));
    m_cells.push_back({cell.id, cell.name, cell.type});
}

void SearchScene::addJob(const Job& job) {
    m_jobTexts.add(fold(job.title));
    m_jobTexts.endItem();
    m_jobTitles.push_back(addTitle(job.title));
    m_jobs.push_back({job.id, job.title, job.status, job.createdAt});
}

// --- snapshots ------------------------------------------------------------------------------------

SearchSnapshot::SearchSnapshot(std::vector<std::shared_ptr<const SearchScene>> scenes, QLocale locale)
    : m_scenes(std::move(scenes))
    , m_locale(std::move(locale)) {
    index();
}

SearchSnapshot::SearchSnapshot(const SearchSnapshot& base, const std::vector<Replacement>& replaced)
    : m_scenes(base.m_scenes)
    , m_byId(base.m_byId)
    , m_locale(base.m_locale) {
    bool sameIds = true;
    for (const Replacement& replacement : replaced) {
        auto& held = m_scenes.at(replacement.index);
        sameIds = sameIds && held->scene().id == replacement.scene->scene().id;
        held = replacement.scene;
    }
    if (!sameIds)
        index();
}

void SearchSnapshot::index() {
    m_byId.clear();
    m_byId.reserve(static_cast<qsizetype>(m_scenes.size()));
    for (std::size_t i = 0; i < m_scenes.size(); ++i) {
        const QString& id = m_scenes[i]->scene().id;
        if (!m_byId.contains(id))
            m_byId.insert(id, i);
    }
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
    const auto it = m_byId.constFind(scene.m_worldId);
    return it == m_byId.cend() ? std::nullopt : std::optional<QString>(m_scenes[*it]->scene().name);
}

std::vector<WorkspaceSearchResult> SearchSnapshot::search(const QString& text, qint64 limit) const {
    const Query query(text, m_locale);

    // A hit: the scene and the index of the cell or job.
    struct Hit {
        const SearchScene* scene;
        std::size_t item;
    };
    BestHits<Hit> sceneHits(limit);
    BestHits<Hit> cellHits(limit);
    BestHits<Hit> jobHits(limit);
    const auto level = [&query](QStringView lowered) {
        return loweredMatchLevel(lowered, query.lowered, query.spaced);
    };
    // The best level a title of this size can reach: the query itself (0) needs its size, any
    // other match a longer title (1 or more), a shorter one matches not at all (4).
    const auto bestLevel = [size = query.lowered.size()](qsizetype titleSize) {
        return titleSize == size ? 0 : titleSize > size ? 1 : 4;
    };

    for (const auto& held : m_scenes) {
        const SearchScene& scene = *held;
        if (query.matches(scene.m_foldedName) || query.matches(scene.m_foldedDescription))
            sceneHits.offer(level(scene.m_title.lowered), scene.m_title.length, {&scene, 0});
        const QStringView titles(scene.m_titles);
        // An item is read only when the kind has room for another hit or its title's size and
        // length could win it a place among them (a kind's titles are not touched before it is full).
        const auto scan = [&](const auto& texts, std::size_t fields, const auto& spans, auto& hits) {
            eachMatch(
                texts, fields, query, [&] { return hits.hasRoom(); },
                [&](std::size_t i) {
                    return hits.hasRoom() || hits.mayTake(bestLevel(spans[i].size), spans[i].length);
                },
                [&](std::size_t i) {
                    const SearchScene::TitleSpan& title = spans[i];
                    hits.offer(level(titles.sliced(title.start, title.size)), title.length, {&scene, i});
                });
        };
        scan(scene.m_cellTexts, 3, scene.m_cellTitles, cellHits);
        scan(scene.m_jobTexts, 1, scene.m_jobTitles, jobHits);
    }
    const std::vector<Hit> scenes = sceneHits.ranked();
    const std::vector<Hit> cells = cellHits.ranked();
    const std::vector<Hit> jobs = jobHits.ranked();

    std::vector<WorkspaceSearchResult> out;
    out.reserve(scenes.size() + cells.size() + jobs.size());
    for (const Hit& hit : scenes) {
        const TKScene& scene = hit.scene->scene();
        WorkspaceSearchResult r;
        r.id = scene.id;
        r.kind = Kind::scene;
        r.title = scene.name;
        if (scene.isWorld())
            r.subtitle = QStringLiteral("World");
        r.iconName = scene.iconName;
        r.tint = scene.tint;
        r.worldName = worldNameOf(*hit.scene);
        r.navigate =
            Navigate{hit.scene->m_worldId, scene.isWorld() ? std::nullopt : std::optional<QString>(scene.id),
                     std::nullopt};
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
    for (const Hit& hit : cells) {
        const SearchScene& scene = *hit.scene;
        const auto& cell = scene.m_cells[hit.item];
        WorkspaceSearchResult r = item(scene, Kind::asset, cell.id, cell.name, "asset");
        r.subtitle = cell.type;
        out.push_back(std::move(r));
    }
    for (const Hit& hit : jobs) {
        const SearchScene& scene = *hit.scene;
        const auto& job = scene.m_jobs[hit.item];
        WorkspaceSearchResult r = item(scene, Kind::job, job.id, job.title, "job");
        r.subtitle = job.status == JobStatus::done ? QStringLiteral("done") : QStringLiteral("active");
        r.createdAt = searchDateFormatter().string(job.createdAt);
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace tarvik::model
