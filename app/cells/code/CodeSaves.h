#pragma once
// The saves of widget code, one cell at a time: while a save of a cell is in flight the newest text
// for that cell waits (an older waiting text is dropped), so the server always ends with the last
// text. What is sent is the store's live copy of the cell's fields with only the code field
// replaced, so fields changed since the sheet opened are not overwritten. It outlives the sheets, and
// every failure goes to the program's log.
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
};

} // namespace tarvik::cells
