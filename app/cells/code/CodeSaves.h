#pragma once
// The saves of widget code, one cell at a time: while a save of a cell is in flight the newest text
// for that cell waits (an older waiting text is dropped), so the server always ends with the last
// text. What is sent is the store's live copy of the cell's fields with only the code field
// replaced, so fields changed since the sheet opened are not overwritten. It outlives the sheets;
// a text whose save failed after its sheet closed is kept for the cell's next code sheet in this run.
#include "model/assets/AnyCodable.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::cells {

class CodeSaves : public QObject {
    Q_OBJECT
  public:
    struct Save {
        QString sceneId;
        QString assetId;
        QString fieldName;
        QString code;
        // The fields of the sheet's own copy, sent when the store holds no copy of the cell.
        std::optional<model::AnyCodableMap> openedFields;
        // Called once the save has ended (nothing: success); never for a text a newer one replaced.
        std::function<void(std::optional<QString> failure)> done;
    };

    CodeSaves(api::APIService* api, store::DataStore* store, QObject* parent = nullptr);

    void enqueue(Save save);
    // Whether a newer text of the cell waits for its turn.
    bool hasWaiting(const QString& assetId) const;
    // The text kept for a cell after a failed save at close, taken once.
    std::optional<QString> takeKept(const QString& assetId);
    void keep(const QString& assetId, const QString& code) { m_kept.insert(assetId, code); }

  private:
    QCoro::Task<void> run(QString assetId);
    model::AnyCodableMap liveFields(const Save& save) const;
    struct Lane {
        bool running = false;
        std::optional<Save> waiting;
    };
    api::APIService* m_api;
    store::DataStore* m_store;
    QHash<QString, Lane> m_lanes;
    QHash<QString, QString> m_kept;
};

} // namespace tarvik::cells
