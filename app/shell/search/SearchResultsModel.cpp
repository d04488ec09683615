/*
 * Turns the search's hits into a flat list of rows with section titles, and opens the row that is
 * picked. Changed results or a new store revision lead to refresh, which filters the hits, groups
 * them by nearness to the ranking scene and world, and applies the difference to the rows. The
 * keyboard's current row lives here too, with -1 for none. Activating a row reads its hit's target
 * and hands it to the navigation coordinator.
 */
#include "shell/search/SearchResultsModel.h"

#include "model/core/Clock.h"
#include "navigation/NavigationCoordinator.h"
#include "shell/search/WorkspaceSearch.h"
#include "store/DataStore.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

using Kind = model::WorkspaceSearchResult::Kind;

struct KindLook {
    Kind kind;
    const char16_t* hex;
    const char16_t* symbol;
};

// The entry for unknown has to stay at index 4, because lookOf falls back to that position.
constexpr KindLook kindLooks[] = {
    {Kind::scene, u"a78bfa", u"rectangle.stack"},
    {Kind::asset, u"60a5fa", u"circle.grid.2x2"},
    {Kind::job, u"4ade80", u"play.circle"},
    {Kind::message, u"94a3b8", u"text.bubble"},
    {Kind::unknown, u"6B6B6B", u"questionmark.circle"},
};

const KindLook& lookOf(Kind kind) {
    for (const KindLook& look : kindLooks) {
        if (look.kind == kind) {
            return look;
        }
    }
    return kindLooks[4];
}

bool present(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

} // namespace

std::optional<QString> SearchRowTexts::worldLabel(const model::WorkspaceSearchResult& hit,
                                                  const std::optional<QString>& currentWorldId) {
    if (!present(hit.worldName)) {
        return std::nullopt;
    }
    const std::optional<QString> worldId = hit.navigate ? hit.navigate->worldId : std::nullopt;
    // Two absent ids are equal as well, so a hit without a world id gets no label while no world
    // is current.
    if (worldId == currentWorldId) {
        return std::nullopt;
    }
    return hit.worldName;
}

QString SearchRowTexts::detailLine(const model::WorkspaceSearchResult& hit,
                                   const std::optional<QString>& currentWorldId, model::TKDate now) {
    QStringList parts;
    // Absent and empty parts are skipped before joining, so no stray separator appears: subtitle
    // "Notes", no day and world "Atlas" give "Notes · Atlas".
    for (const std::optional<QString>& part :
         {hit.subtitle, hit.dayLabel(now), worldLabel(hit, currentWorldId)}) {
        if (present(part)) {
            parts.append(*part);
        }
    }
    return parts.join(u" · "_s);
}

QString SearchRowTexts::tileHex(const model::WorkspaceSearchResult& hit) {
    // The hit's own tint wins; an absent or empty one falls back to the colour of its kind.
    return present(hit.tint) ? *hit.tint : QString::fromUtf16(lookOf(hit.kind).hex);
}

QString SearchRowTexts::symbol(const model::WorkspaceSearchResult& hit) {
    return present(hit.iconName) ? *hit.iconName : QString::fromUtf16(lookOf(hit.kind).symbol);
}

SearchResultsModel::SearchResultsModel(WorkspaceSearch& search, store::DataStore& store,
                                       navigation::NavigationCoordinator& navigation, model::Clock& clock,
                                       QObject* parent)
    : KeyedListModel(parent)
    , m_search(search)
    , m_store(&store)
    , m_navigation(navigation)
    , m_clock(clock) {
    connect(&search, &WorkspaceSearch::resultsChanged, this, &SearchResultsModel::refresh);
    connect(&search, &WorkspaceSearch::serverFailedChanged, this, &SearchResultsModel::emptyTextChanged);
    // The store matters as well as the search: which scenes it holds decides whether an asset hit
    // is shown, and a world's name goes into a section title.
    connect(&store, &store::DataStore::revisionChanged, this, &SearchResultsModel::refresh);
    refresh();
}

// Only asset hits can be turned away: those without a scene id, and those whose scene id belongs
// to a world the store holds.
bool SearchResultsModel::opensInScene(const model::WorkspaceSearchResult& hit) const {
    if (hit.kind != Kind::asset) {
        return true;
    }
    if (!hit.navigate || !hit.navigate->sceneId) {
        return false;
    }
    // A scene the store does not hold may well be a scene; a held world is not one.
    if (!m_store || !m_store->state(*hit.navigate->sceneId)) {
        return true;
    }
    const std::optional<model::TKScene> scene = m_store->scene(*hit.navigate->sceneId);
    return !scene || scene->parentId.has_value();
}

QString SearchResultsModel::sectionTitle(model::SearchProximity proximity) const {
    switch (proximity) {
    case model::SearchProximity::thisScene:
        return tr("In this scene");
    case model::SearchProximity::thisWorld: {
        const std::optional<QString>& worldId = m_search.rankingWorldId();
        const std::optional<model::TKScene> world =
            worldId && m_store ? m_store->scene(*worldId) : std::nullopt;
        return world ? u"In "_s + world->name : tr("In this world");
    }
    case model::SearchProximity::elsewhere:
        break;
    }
    return tr("Other worlds");
}

// Rebuilds all rows and lets applyRows compare them with the present ones by key and content.
void SearchResultsModel::refresh() {
    std::vector<model::WorkspaceSearchResult> shown;
    for (const auto& hit : m_search.results()) {
        if (opensInScene(hit)) {
            shown.push_back(hit);
        }
    }
    // Read once, so that all day labels of one refresh are measured from the same moment.
    const model::TKDate now = m_clock.now();
    std::vector<Row> next;
    for (auto& [proximity, hits] :
         model::proximityGroups(shown, m_search.rankingSceneId(), m_search.rankingWorldId())) {
        const QString title = sectionTitle(proximity);
        for (auto& hit : hits) {
            // Has to be made before the hit is moved into the row, which would leave its texts
            // unspecified.
            QString detail = SearchRowTexts::detailLine(hit, m_search.rankingWorldId(), now);
            next.push_back(Row{std::move(hit), title, std::move(detail)});
        }
    }
    const int before = count();
    // Hits of different kinds may share an id: the key is both.
    applyRows(
        m_rows, std::move(next),
        [](const Row& row) -> QString {
            return QString::number(static_cast<int>(row.hit.kind)) + u':' + row.hit.id;
        },
        [](const Row& a, const Row& b) {
            // The section and detail are compared too, because they can change while the hit stays
            // the same, for example when the current world does.
            return a.section == b.section && a.detail == b.detail && a.hit.sameValue(b.hit);
        });
    // The empty text is announced along with the count, so a view that has just run out of rows
    // reads it afresh.
    if (count() != before) {
        Q_EMIT countChanged();
        Q_EMIT emptyTextChanged();
    }
    // A new list of hits starts the keyboard over.
    setCurrentRow(-1);
}

void SearchResultsModel::setCurrentRow(int row) {
    // A row outside the list means no row: with 3 rows, both 3 and -5 become -1.
    row = row < 0 || row >= count() ? -1 : row;
    if (m_currentRow == row) {
        return;
    }
    m_currentRow = row;
    Q_EMIT currentRowChanged();
}

void SearchResultsModel::moveCurrent(int step) {
    if (m_rows.empty()) {
        return;
    }
    // With no current row, a step forward enters at the first row and a step back changes nothing.
    if (m_currentRow < 0) {
        setCurrentRow(step > 0 ? 0 : -1);
        return;
    }
    // The lower bound is -1, so stepping back from the first row leaves the list, while stepping
    // on from the last stays there: with 3 rows, row 2 and step 1 give 2.
    setCurrentRow(std::clamp(m_currentRow + step, -1, count() - 1));
}

void SearchResultsModel::activateCurrent() {
    // Without a current row this passes -1, which the range check in activate ignores.
    activate(m_currentRow);
}

void SearchResultsModel::activate(int row) {
    if (row >= 0 && row < count()) {
        activate(m_rows[static_cast<std::size_t>(row)].hit);
    }
}

void SearchResultsModel::activate(const model::WorkspaceSearchResult& hit) {
    if (!hit.navigate || !hit.navigate->worldId) {
        return; // a hit that cannot be placed does nothing
    }
    const QString& world = *hit.navigate->worldId;
    const std::optional<QString>& scene = hit.navigate->sceneId;
    const auto& param = hit.navigate->param;
    // Job and asset hits return even without a scene, so they never open just the world. Other
    // kinds that break out go to the scene, or to the world if there is none.
    switch (hit.kind) {
    case Kind::job:
        if (scene) {
            m_navigation.navigateToJob(hit.id, *scene, world);
        }
        return;
    case Kind::asset:
        if (scene) {
            // A parameter, where there is one, names the asset to open in place of the hit's own
            // id.
            m_navigation.navigateToAsset(param ? param->value : hit.id, *scene, world);
        }
        return;
    case Kind::message:
        // A message that belongs to a job opens that job; other messages open their scene or world
        // below.
        if (scene && param && param->name == u"job"_s) {
            m_navigation.navigateToJob(param->value, *scene, world);
            return;
        }
        break;
    case Kind::scene:
    case Kind::unknown:
        break;
    }
    if (scene) {
        m_navigation.navigateToScene(*scene, world);
    } else {
        m_navigation.navigateToOrg(world);
    }
}

QString SearchResultsModel::emptyTitle() const {
    return m_search.serverFailed() ? tr("Search unavailable") : tr("No matches");
}

QString SearchResultsModel::emptyMessage() const {
    return m_search.serverFailed() ? tr("Showing local results only — check your connection.")
                                   : tr("Try a different query.");
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, which is a row, has no children.
    return parent.isValid() ? 0 : count();
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    // Refuses invalid, out-of-range and child indexes before the row number is used to read
    // m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case HitIdRole:
        return row.hit.id;
    case KindRole:
        return model::enumQText(row.hit.kind);
    case Qt::DisplayRole:
    case TitleRole:
        return row.hit.title;
    case DetailRole:
        // The detail and section were fixed at the last refresh, while the symbol and tile colour
        // are worked out from the hit on each read.
        return row.detail;
    case SymbolRole:
        return SearchRowTexts::symbol(row.hit);
    case TileHexRole:
        return SearchRowTexts::tileHex(row.hit);
    case SectionRole:
        return row.section;
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const {
    // These names are what QML delegates bind to, so renaming one breaks its bindings without a
    // C++ compile error.
    return {{HitIdRole, "hitId"},   {KindRole, "kind"},       {TitleRole, "title"},    {DetailRole, "detail"},
            {SymbolRole, "symbol"}, {TileHexRole, "tileHex"}, {SectionRole, "section"}};
}

} // namespace tarvik::shell
