/*
 * Turns the cells of a scene into list rows, one for each section, and keeps a grid model for
 * every section in m_models under the row's key. A full snapshot goes through sectionsFor into
 * setSections, while changeCells applies a set of differences to the rows already there. On both
 * paths a section's cells are moved into its grid model and the row keeps their ids and names,
 * which the roles and the row comparison read. Page inputs are stored apart from the cells and
 * pushed to the grid models by feed, so they never touch the rows.
 */
#include "scene/page/SceneSectionsModel.h"

#include "scene/grid/AssetGridSectionModel.h"
#include "scene/grid/GridMembership.h"

#include <QStringList>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::scene {

namespace {

QString layerKindText(model::SceneLayerInfo::Kind kind) {
    switch (kind) {
    case model::SceneLayerInfo::Kind::personal:
        return u"personal"_s;
    case model::SceneLayerInfo::Kind::public_:
        return u"public"_s;
    case model::SceneLayerInfo::Kind::custom:
        break;
    }
    return u"custom"_s;
}

// Moves the cells out of the snapshot's layer, so a layer may be turned into a section only once.
// A layer with id "7", name "Team" and detail "shared" gives the key "layer:7" and the title "Team
// · shared".
SceneSectionsModel::Section layerSection(SceneAssetLayerSnapshot::LayerSection& layer) {
    SceneSectionsModel::Section s;
    s.key = u"layer:"_s + layer.layer.id;
    s.title = layer.layer.name + u" \u00B7 "_s + layer.layer.detail;
    s.kind = u"layer"_s;
    s.layerKind = layerKindText(layer.layer.kind);
    s.loadingStyle = u"widgets"_s;
    s.cells = std::move(layer.assets);
    s.acceptsDrop = true;
    // The personal layer is named by the fixed word "mine" as a drop target, the other kinds by
    // their slug.
    s.dropLayer = layer.layer.kind == model::SceneLayerInfo::Kind::personal ? u"mine"_s : layer.layer.slug;
    s.showsAnchors = true;
    return s;
}

// Tells whether a row can stay without being announced as changed. The key is left out, since it
// is what pairs the two rows. A cell that changes but keeps its id and name makes no difference
// here; the new value reaches the grid model through handOver.
bool sameSection(const SceneSectionsModel::Section& a, const SceneSectionsModel::Section& b) {
    if (a.title != b.title || a.kind != b.kind || a.layerKind != b.layerKind || a.isLoading != b.isLoading ||
        a.loadingStyle != b.loadingStyle || a.acceptsDrop != b.acceptsDrop || a.dropLayer != b.dropLayer ||
        a.showsAnchors != b.showsAnchors || a.pulses != b.pulses)
        return false;
    // A row shows its cells' count, names and ids; the cells themselves are its model's.
    return a.cellIds == b.cellIds && a.cellNames == b.cellNames;
}

QStringList namesOf(const std::vector<grid::SharedAsset>& cells) {
    QStringList names;
    names.reserve(qsizetype(cells.size()));
    for (const auto& cell : cells)
        names << cell->name;
    return names;
}

} // namespace

SceneSectionsModel::SceneSectionsModel(std::function<void(grid::AssetGridSectionModel&)> setup,
                                       QObject* parent)
    : store::KeyedListModel(parent)
    , m_setup(std::move(setup)) {}

// The grid models are children of this object, so QObject's destructor deletes them.
SceneSectionsModel::~SceneSectionsModel() = default;

// These keys must match the ones sectionsFor and layerSection give, because changeCells looks rows
// up by them. The assets group maps to "cells", and a cell with no group gets an empty key, which
// changeCells takes as not shown.
QString SceneSectionsModel::sectionKey(const SceneAssetLayerSnapshot::Placement& placement) {
    using Group = SceneAssetLayerSnapshot::Placement::Group;
    switch (placement.group) {
    case Group::none:
        break;
    case Group::scenes:
        return u"scenes"_s;
    case Group::jobs:
        return u"jobs"_s;
    case Group::assets:
        return u"cells"_s;
    case Group::accounts:
        return u"accounts"_s;
    case Group::layer:
        return u"layer:"_s + placement.layerId;
    }
    return {};
}

// The order of the blocks is the order of the rows. Layers are walked twice with opposite tests on
// their kind, public ones before the plain cells and the rest after, so each layer is moved out
// exactly once.
std::vector<SceneSectionsModel::Section> SceneSectionsModel::sectionsFor(SceneAssetLayerSnapshot snapshot,
                                                                         bool loading) {
    std::vector<Section> out;
    if (!snapshot.scenes.empty()) {
        Section s;
        s.key = s.kind = u"scenes"_s;
        s.title = u"Scenes"_s;
        s.loadingStyle = u"widgets"_s;
        s.cells = std::move(snapshot.scenes);
        out.push_back(std::move(s));
    }
    if (!snapshot.jobs.empty() || loading) {
        Section s;
        s.key = s.kind = u"jobs"_s;
        s.isLoading = loading;
        s.loadingStyle = u"jobs"_s;
        s.cells = std::move(snapshot.jobs);
        s.pulses = true;
        out.push_back(std::move(s));
    }
    for (auto& layer : snapshot.layerSections) {
        if (layer.layer.kind == model::SceneLayerInfo::Kind::public_)
            out.push_back(layerSection(layer));
    }
    if (!snapshot.assets.empty() || loading) {
        Section s;
        s.key = s.kind = u"cells"_s;
        s.title = u"Cells"_s;
        s.isLoading = loading;
        s.loadingStyle = u"widgets"_s;
        s.cells = std::move(snapshot.assets);
        // dropLayer stays unset here, so DropLayerRole gives an empty string: a cell dropped on
        // this section goes to no layer.
        s.acceptsDrop = true;
        s.showsAnchors = true;
        out.push_back(std::move(s));
    }
    for (auto& layer : snapshot.layerSections) {
        if (layer.layer.kind != model::SceneLayerInfo::Kind::public_)
            out.push_back(layerSection(layer));
    }
    // Unlike jobs and cells, accounts get no row while loading unless there are some to show.
    if (!snapshot.accounts.empty()) {
        Section s;
        s.key = s.kind = u"accounts"_s;
        s.title = u"Accounts"_s;
        s.isLoading = loading;
        s.loadingStyle = u"widgets"_s;
        s.cells = std::move(snapshot.accounts);
        s.showsAnchors = true;
        out.push_back(std::move(s));
    }
    return out;
}

// Looking the key up with [] adds a null entry when there is none, and the reference lets the new
// model be stored straight into it. The setup callback runs before the title and loading state are
// set; those are set again on every call.
grid::AssetGridSectionModel& SceneSectionsModel::modelFor(const Section& s) {
    auto*& model = m_models[s.key];
    if (!model) {
        model = new grid::AssetGridSectionModel(this);
        if (m_setup)
            m_setup(*model);
    }
    model->setSectionTitle(s.title);
    model->setLoadingStyle(s.loadingStyle == u"jobs"_s ? grid::AssetGridSectionModel::Jobs
                                                       : grid::AssetGridSectionModel::Widgets);
    model->setIsLoading(s.isLoading);
    return *model;
}

// Ids and names must be read first, as the exchange leaves section.cells empty.
void SceneSectionsModel::handOver(grid::AssetGridSectionModel& model, Section& section) {
    section.cellIds = grid::assetIds(section.cells);
    section.cellNames = namesOf(section.cells);
    model.setCells(std::exchange(section.cells, {}));
}

// Looks up with value(), which adds no entry for an unknown key. The empty list is static because
// the function returns a reference that must outlive the call.
const std::vector<grid::SharedAsset>& SceneSectionsModel::cellsOf(const Section& section) const {
    static const std::vector<grid::SharedAsset> none;
    const auto* model = m_models.value(section.key);
    return model ? model->cells() : none;
}

// Keys must be unique within the sections, since two with the same key would share one grid model.
// The models are filled before the rows are compared: sameSection needs the ids and names that
// handOver writes, and a row that appears must find its model ready.
void SceneSectionsModel::setSections(std::vector<Section> sections) {
    QSet<QString> keys;
    for (auto& s : sections) {
        keys.insert(s.key);
        auto& model = modelFor(s);
        handOver(model, s);
        feed(model, s);
    }
    applyRows(
        m_rows, std::move(sections), [](const Section& s) { return s.key; }, sameSection);
    // Models of vanished sections go last, once the rows that pointed to them have been replaced.
    for (auto it = m_models.begin(); it != m_models.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->deleteLater(); // a delegate may still be tearing down
        it = m_models.erase(it);
    }
}

// Works in two halves. The first sorts the changes by section, checks them against the rows and
// finds the places of entering cells; every false return lies there, before any row or model is
// touched. The second removes, updates and inserts rows and can no longer refuse.
bool SceneSectionsModel::changeCells(const std::vector<model::Asset>& cells,
                                     const std::vector<CellChange>& changes,
                                     const std::vector<model::SceneLayerInfo>& layers, bool loading) {
    if (changes.empty())
        return true;
    QSet<QString> layerIds;
    for (const auto& layer : layers)
        layerIds.insert(layer.id);
    // A missing cell and a cell that is shown nowhere both give an empty key, so appearing and
    // becoming visible are handled alike, as are leaving and becoming hidden.
    const auto keyOf = [&](const model::Asset* cell) {
        return cell ? sectionKey(SceneAssetLayerSnapshot::placementOf(*cell, layerIds)) : QString();
    };
    // What changes in each section: the cells that stay take their new values, the others leave
    // and enter.
    QHash<QString, grid::AssetChanges> bySection;
    QHash<QString, QSet<QString>> entering;
    for (const CellChange& change : changes) {
        const QString from = keyOf(change.before);
        const QString to = keyOf(change.now);
        // Only a cell that stays in its section counts as changed. One that moves from "cells" to
        // "layer:5" is gone from the first and enters the second. Without the test for an empty
        // key, a cell hidden before and after would be filed under a section that does not exist.
        if (!from.isEmpty() && from == to) {
            bySection[from].changed.push_back(*change.now);
            continue;
        }
        if (!from.isEmpty())
            bySection[from].gone.insert(change.before->id);
        if (!to.isEmpty())
            entering[to].insert(change.now->id);
    }
    // Each id that leaves or changes must be held by its row. With a gone, b changed and a row
    // holding a and c, one of two named ids is found and the call returns false.
    for (auto it = bySection.cbegin(); it != bySection.cend(); ++it) {
        const Section* s = section(it.key());
        if (!s)
            return false;
        QSet<QString> named = it->gone;
        for (const auto& cell : it->changed)
            named.insert(cell.id);
        qsizetype held = 0;
        for (const auto& id : s->cellIds)
            held += named.contains(id) ? 1 : 0;
        if (held != named.size())
            return false;
    }
    // The cells that enter a section take their places in the page's order: the section's cells
    // that stay are in that order too.
    for (auto it = entering.cbegin(); it != entering.cend(); ++it) {
        const Section* s = section(it.key());
        const QStringList* held = s ? &s->cellIds : nullptr;
        auto& change = bySection[it.key()];
        // Walks the page's list beside the section's old ids, skipping those that leave; `kept`
        // counts the staying cells passed so far. Places are indexes in the finished section. Say
        // the row held a, b, c, b leaves, and the page now has a, x, c, y: x gets 1 + 0 = 1 and y
        // gets 2 + 1 = 3. A new section has no old ids, so its cells get 0, 1, 2 and so on.
        qsizetype next = 0;
        std::size_t kept = 0;
        for (const model::Asset& cell : cells) {
            if (change.came.size() == std::size_t(it->size()))
                break;
            if (held) {
                while (next < held->size() && change.gone.contains(held->at(next)))
                    ++next;
                if (next < held->size() && held->at(next) == cell.id) {
                    ++next;
                    ++kept;
                    continue;
                }
            }
            if (it->contains(cell.id))
                change.came.emplace_back(kept + change.came.size(), cell);
        }
        // An entering cell that is absent from the page's list has no place. This is the last
        // point where the call can refuse.
        if (change.came.size() != std::size_t(it->size()))
            return false;
    }

    // The sections there will be, in their order: sectionsFor given one cell of each section
    // that keeps any and every cell of the new ones.
    std::vector<model::Asset> shown;
    // One cell is enough to make sectionsFor emit a section, which saves copying the others. A
    // section that loses all it held is represented by its first newcomer; with no newcomer it
    // adds nothing and can drop out.
    for (const Section& s : m_rows) {
        const auto& held = cellsOf(s);
        const auto change = bySection.constFind(s.key);
        if (change == bySection.cend()) {
            if (!held.empty())
                shown.push_back(*held.front());
            continue;
        }
        const auto stays = std::find_if(held.begin(), held.end(), [&](const grid::SharedAsset& cell) {
            return !change->gone.contains(cell->id);
        });
        if (stays != held.end())
            shown.push_back(**stays);
        else if (!change->came.empty())
            shown.push_back(change->came.front().second);
    }
    // New sections need all their cells here, because the section built from them is handed to its
    // grid model below.
    for (auto it = bySection.cbegin(); it != bySection.cend(); ++it) {
        if (!section(it.key()))
            for (const auto& [at, cell] : it->came)
                shown.push_back(cell);
    }
    std::vector<Section> next = sectionsFor(SceneAssetLayerSnapshot::make(shown, layers), loading);
    QSet<QString> nextKeys;
    for (const Section& s : next)
        nextKeys.insert(s.key);

    // Removal runs from the bottom so that the row numbers still to be visited do not shift. It
    // comes before the insertions so that the rows left are in the order of `next`, which lets the
    // loop below compare by position.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        // A copy, since the row is erased before the key is used to take its model.
        const QString key = m_rows[std::size_t(row)].key;
        if (nextKeys.contains(key))
            continue;
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
        if (auto* model = m_models.take(key))
            model->deleteLater(); // a delegate may still be tearing down
    }
    for (std::size_t row = 0; row < next.size(); ++row) {
        Section& wanted = next[row];
        const auto change = bySection.constFind(wanted.key);
        // For a row that already exists, `wanted` holds sample cells only and must not be handed
        // over; the model takes the recorded changes instead. With rows jobs, accounts and a
        // wanted order of jobs, cells, accounts, cells is inserted at 1 and accounts then matches
        // at 2.
        if (row < m_rows.size() && m_rows[row].key == wanted.key) {
            if (change == bySection.cend())
                continue;
            Section& s = m_rows[row];
            if (auto* model = m_models.value(s.key)) {
                model->changeAssets(*change);
                // Ids and names are read back from the model so that the row agrees with it, also
                // for the check in the next changeCells.
                s.cellIds = grid::assetIds(model->cells());
                s.cellNames = namesOf(model->cells());
            }
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
            continue;
        }
        // A new section: its cells are those that enter it.
        auto& model = modelFor(wanted);
        // The model is filled before the row is announced, so a delegate made during the insertion
        // finds its cells and inputs in place.
        handOver(model, wanted);
        feed(model, wanted);
        beginInsertRows({}, int(row), int(row));
        m_rows.insert(m_rows.begin() + std::ptrdiff_t(row), std::move(wanted));
        endInsertRows();
    }
    return true;
}

// The page inputs are kept, so sections made afterwards start with them until setPageInputs is
// called again.
void SceneSectionsModel::clear() {
    if (m_rows.empty() && m_models.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    for (auto* model : std::as_const(m_models))
        model->deleteLater(); // a delegate may still be tearing down
    m_models.clear();
    endResetModel();
}

void SceneSectionsModel::setPageInputs(PageInputs inputs) {
    m_inputs = std::move(inputs);
    for (const auto& s : m_rows) {
        if (auto* model = m_models.value(s.key))
            feed(*model, s);
    }
}

// setPageInputs reaches only the sections that have rows, so a model made later must be fed when
// it is made.
void SceneSectionsModel::feed(grid::AssetGridSectionModel& model, const Section& section) const {
    // Anchors, item labels and select mode reach only the sections that show them; schedule tiles
    // pulse only in the jobs section.
    model.setSceneId(m_inputs.sceneId);
    model.setAnchors(section.showsAnchors ? m_inputs.anchors : std::vector<model::AnchorRef>{});
    model.setAnnotatedItemLabels(section.showsAnchors ? m_inputs.annotatedItemLabels : QVariantMap{});
    model.setIsSelectMode(section.showsAnchors && m_inputs.isSelectMode);
    model.setPulsingScheduleAssetIds(section.pulses ? m_inputs.pulsingScheduleAssetIds : QStringList{});
    model.setTransferTargetScenes(m_inputs.transferTargetScenes);
    model.setWebRefreshToken(m_inputs.webRefreshToken);
    model.setSceneStream(m_inputs.sceneStream);
    model.setWorldFlags(m_inputs.worldFlags);
    model.setLayerChoices(m_inputs.layerChoices);
    model.setTileStyle(m_inputs.tileStyle);
}

// Goes through the rows because the hash has no order of its own.
std::vector<grid::AssetGridSectionModel*> SceneSectionsModel::sectionModels() const {
    std::vector<grid::AssetGridSectionModel*> out;
    for (const auto& s : m_rows) {
        if (auto* model = m_models.value(s.key))
            out.push_back(model);
    }
    return out;
}

// The pointer is into m_rows and is valid only until the rows change.
const SceneSectionsModel::Section* SceneSectionsModel::section(const QString& key) const {
    for (const auto& s : m_rows) {
        if (s.key == key)
            return &s;
    }
    return nullptr;
}

int SceneSectionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SceneSectionsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Section& s = m_rows[std::size_t(index.row())];
    switch (role) {
    case KeyRole:
        return s.key;
    case TitleRole:
        return s.title;
    case KindRole:
        return s.kind;
    case LayerKindRole:
        return s.layerKind;
    case IsLoadingRole:
        return s.isLoading;
    case LoadingStyleRole:
        return s.loadingStyle;
    case CellCountRole:
        // Counted from the ids, as a shown row's `cells` is empty.
        return int(s.cellIds.size());
    case CellNamesRole:
        return s.cellNames;
    case CellIdsRole:
        return s.cellIds;
    case AcceptsDropRole:
        return s.acceptsDrop;
    case DropLayerRole:
        return s.dropLayer.value_or(QString());
    case ShowsAnchorsRole:
        return s.showsAnchors;
    case PulsesRole:
        return s.pulses;
    case SectionRole:
        return QVariant::fromValue(m_models.value(s.key));
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneSectionsModel::roleNames() const {
    return {{KeyRole, "key"},
            {TitleRole, "title"},
            {KindRole, "kind"},
            {LayerKindRole, "layerKind"},
            {IsLoadingRole, "isLoading"},
            {LoadingStyleRole, "loadingStyle"},
            {CellCountRole, "cellCount"},
            {CellNamesRole, "cellNames"},
            {CellIdsRole, "cellIds"},
            {AcceptsDropRole, "acceptsDrop"},
            {DropLayerRole, "dropLayer"},
            {ShowsAnchorsRole, "showsAnchors"},
            {PulsesRole, "pulses"},
            {SectionRole, "section"}};
}

} // namespace tarvik::scene
