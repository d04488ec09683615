#pragma once

#include "scene/page/SceneAssetLayerSnapshot.h"

#include "store/models/KeyedListModel.h"

#include <QHash>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::scene {

namespace grid {
class WidgetGridModel;
}

// The grid sections of a scene page, top to bottom: child scenes, job cards, the public layers,
// the plain cells, the personal and custom layers, and the provider accounts. Rows are keyed by
// section ("scenes", "jobs", "layer:<id>", "cells", "accounts") and follow each new snapshot row by
// row. Every section keeps one grid model for its whole life, fed with the section's grid cells.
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
        GridRole,         // the section's WidgetGridModel
    };
    Q_ENUM(Roles)

    struct Section {
        QString key;
        QString title;
        QString kind;
        QString layerKind;
        bool isLoading = false;
        QString loadingStyle;
        std::vector<model::Asset> cells;
        bool acceptsDrop = false;
        std::optional<QString> dropLayer;
        bool showsAnchors = false;
        bool pulses = false;
    };

    explicit SceneSectionsModel(QObject* parent = nullptr);
    ~SceneSectionsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The sections a snapshot gives; `loading` shows the jobs and cells sections even when empty.
    static std::vector<Section> sectionsFor(const SceneAssetLayerSnapshot& snapshot, bool loading);
    void setSections(std::vector<Section> sections);

    const std::vector<Section>& rows() const { return m_rows; }
    const Section* section(const QString& key) const;
    grid::WidgetGridModel* grid(const QString& key) const { return m_grids.value(key); }

  private:
    std::vector<Section> m_rows;
    QHash<QString, grid::WidgetGridModel*> m_grids; // owned through QObject parenting
};

} // namespace tarvik::scene
