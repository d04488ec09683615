#pragma once

#include "cells/menu/WidgetMenu.h"
#include "scene/grid/GridMembership.h"
#include "scene/page/SceneAssetLayerSnapshot.h"

#include "model/workspace/ScheduleConfig.h"
#include "store/models/KeyedListModel.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::scene {

namespace grid {
class AssetGridSectionModel;
}

// The grid sections of a scene page, top to bottom: child scenes, job cards, the public layers,
// the plain cells, the personal and custom layers, and the provider accounts. Rows are keyed by
// section ("scenes", "jobs", "layer:<id>", "cells", "accounts") and follow each new snapshot row by
// row. Every section keeps one grid section model for its whole life, fed with the section's cells
// and with what the page hands every section (its anchors and select mode only where the section
// takes them).
class SceneSectionsModel : public store::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the scene page")

  public:
    enum Roles {
        KeyRole = Qt::UserRole + 1, // the section's key
        TitleRole,                  // the heading; may be empty
        KindRole,                   // "scenes", "jobs", "layer", "cells", "accounts"
        LayerKindRole,              // "personal", "public", "custom"; empty outside layers
        IsLoadingRole,              // shows its loading placeholders
        LoadingStyleRole,           // "widgets" or "jobs"
        CellCountRole,
        CellNamesRole,    // the cells' names, in the section's order
        CellIdsRole,      // the cells' ids, in the section's order
        AcceptsDropRole,  // a cell dropped here moves to the section's layer
        DropLayerRole,    // that layer: "mine", a slug, or empty for none
        ShowsAnchorsRole, // anchors, item labels and select mode apply to this section
        PulsesRole,       // its schedule tiles may pulse
        SectionRole,      // the section's AssetGridSectionModel
    };
    Q_ENUM(Roles)

    struct Section {
        QString key;
        QString title;
        QString kind;
        QString layerKind;
        bool isLoading = false;
        QString loadingStyle;
        // The section's cells as sectionsFor gives them. Handed over to the section's grid model
        // (which holds the one copy of them), so a shown row keeps none: only their ids and names.
        SceneAssetLayerSnapshot::Cells cells;
        QStringList cellIds;
        QStringList cellNames;
        bool acceptsDrop = false;
        std::optional<QString> dropLayer;
        bool showsAnchors = false;
        bool pulses = false;
    };

    // What the page gives every section besides its cells.
    struct PageInputs {
        QString sceneId;
        std::vector<model::AnchorRef> anchors;
        QVariantMap annotatedItemLabels; // "<cell id>:<item id>" → label
        bool isSelectMode = false;
        QStringList pulsingScheduleAssetIds;
        QVariantList transferTargetScenes; // [{id, name}]
        QString webRefreshToken;
        QObject* sceneStream = nullptr;
        QVariant worldFlags;
        cells::AssetLayerChoices layerChoices;
        int tileStyle = 0; // the scene's icon tile style
    };

    // `setup` is run once on every section model when it is made (the page's callbacks).
    explicit SceneSectionsModel(std::function<void(grid::AssetGridSectionModel&)> setup = {},
                                QObject* parent = nullptr);
    ~SceneSectionsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The sections a snapshot gives; `loading` shows the jobs and cells sections even when empty.
    static std::vector<Section> sectionsFor(SceneAssetLayerSnapshot snapshot, bool loading);
    // The key of the section that shows a cell so placed; empty for none.
    static QString sectionKey(const SceneAssetLayerSnapshot::Placement& placement);
    void setSections(std::vector<Section> sections);
    // A cell of the page's list that came (no value before), went (no value now) or changed.
    struct CellChange {
        const model::Asset* before = nullptr;
        const model::Asset* now = nullptr;
    };
    // The page's list, now `cells`, differs from the one the sections were last set from by
    // `changes` (the other cells in the same order), with the same layers and loading state: each
    // section takes the changes of its cells row by row, and sections come and go as sectionsFor
    // has them. False, changing nothing, when the sections do not hold the cells the changes name.
    bool changeCells(const std::vector<model::Asset>& cells, const std::vector<CellChange>& changes,
                     const std::vector<model::SceneLayerInfo>& layers, bool loading);
    // Drops every section and its grid state (drag, order, window): the page shows another scene.
    void clear();
    // Hands the page's inputs to every section, now and to those made later.
    void setPageInputs(PageInputs inputs);

    const std::vector<Section>& rows() const { return m_rows; }
    const Section* section(const QString& key) const;
    grid::AssetGridSectionModel* sectionModel(const QString& key) const { return m_models.value(key); }
    // Every section model, top to bottom.
    std::vector<grid::AssetGridSectionModel*> sectionModels() const;

  private:
    void feed(grid::AssetGridSectionModel& model, const Section& section) const;
    // Hands the section's cells over to its model, keeping their ids and names in the row.
    static void handOver(grid::AssetGridSectionModel& model, Section& section);
    // The cells a shown section holds: its model's.
    const std::vector<grid::SharedAsset>& cellsOf(const Section& section) const;
    // The section's model, made when it has none yet, with the section's heading and loading state.
    grid::AssetGridSectionModel& modelFor(const Section& section);

    std::function<void(grid::AssetGridSectionModel&)> m_setup;
    PageInputs m_inputs;
    std::vector<Section> m_rows;
    QHash<QString, grid::AssetGridSectionModel*> m_models; // owned through QObject parenting
};

} // namespace tarvik::scene
