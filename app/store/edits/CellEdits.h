#pragma once

#include "api/wire/ArrangementRecords.h"
#include "model/assets/Asset.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tarvik::store {

class DataStore;

// Where a cell sits (its layer, its scene) and its public link. The server is asked first; the held
// copies change once it has accepted, and a refusal reaches the caller unchanged. Each ends with
// one commit, also when the scene or the cell is not held.
class CellEdits {
  public:
    explicit CellEdits(DataStore& store)
        : m_store(store) {}

    // Puts the cell on a layer of its scene (none: off every layer); the held cell takes the
    // layer the server answers with.
    QCoro::Task<void> setAssetLayer(model::Asset cell, QString sceneId, std::optional<QString> layer);
    // Moves or copies the cell to another scene. The target holds the cell at once only when the
    // server kept its id; a copy with a new id shows after the target's next load.
    QCoro::Task<void> transferAsset(model::Asset cell, QString sourceSceneId, QString targetSceneId,
                                    api::AssetTransferMode mode);
    // Drops a cell from a held scene; the caller has made the server change.
    void removeAsset(const QString& assetId, const QString& sceneId);

    // Shares the cell by a public link (reset: a new link, the old one stops working), or withdraws
    // the link. Gives the link (empty after a withdrawal); every held copy of the cell takes the flag.
    // A share or reset answered without an http(s) link fails with the operation's failure text.
    QCoro::Task<QString> setCellShared(QString assetId, bool shared, bool reset);
    // Marks every held copy of the cell as shared by link, after a send whose answer carried one.
    void markCellLinkShared(const QString& assetId);

  private:
    static bool isShareLink(const QString& text);
    void setLinkShared(const QString& assetId, bool shared);

    DataStore& m_store;
};

} // namespace tarvik::store
