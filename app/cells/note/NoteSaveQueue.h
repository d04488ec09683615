#pragma once
// Where note saves go, for every editor and drop of the program. It outlives the sheets, so the save
// a closing editor starts still finishes.
//
// - One save per note is under way at a time; a newer one waits, and a newer one still takes the
//   waiting one's place (a commit stays a commit), so the server gets the texts in the order typed.
// - Each save sends the store's live copy of the cell's fields (the fields given when the store
//   holds none) with "content" and "content_updated_at" replaced.
// - Text not saved yet is kept in a file of the cache folder (0600) until a save of it succeeds, so
//   an editor opened after a failure or a crash starts from it.
// - A saved text is posted on the notice board; a failure is logged and told to the editor.
#include "model/assets/AnyCodable.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::store {
class DataStore;
class NoteSaveNotices;
} // namespace tarvik::store

namespace tarvik::cells {

struct NoteSave {
    QString sceneId;
    QString assetId;
    model::AnyCodableMap fields; // the cell's fields as the caller knows them
    QString text;
    std::optional<QString> name;
    std::optional<bool> commit; // none: no "commit" member (a file drop's save)
};

class NoteSaveQueue : public QObject {
    Q_OBJECT
  public:
    struct Services {
        api::APIService* api = nullptr;
        store::DataStore* store = nullptr;
        store::NoteSaveNotices* notices = nullptr;
        model::Clock* clock = nullptr;
        QString draftFolder; // empty: no drafts kept on disk
        std::function<void(const QString&)> logError;
    };
    explicit NoteSaveQueue(Services services, QObject* parent = nullptr);
    ~NoteSaveQueue() override;

    void submit(NoteSave save);
    // The newest text of a note on its way to the server (waiting, else under way), or none.
    std::optional<QString> latestText(const QString& assetId) const;
    // The text kept on disk for a note whose last save did not go through, or none.
    std::optional<QString> keptDraft(const QString& assetId) const;
    bool idle() const { return m_notes.isEmpty(); }

  Q_SIGNALS:
    void saved(const QString& assetId, const QString& text, bool commit);
    void failed(const QString& assetId, const QString& text, bool commit, const QString& message);

  private:
    struct Note {
        std::optional<NoteSave> running;
        std::optional<NoteSave> waiting;
    };
    void start(const QString& assetId);
    void finish(const QString& assetId, bool ok, const QString& message);
    QString draftPath(const QString& assetId) const;
    void keepDraft(const QString& assetId, const QString& text) const;
    void dropDraft(const QString& assetId) const;
    model::AnyCodableMap liveFields(const NoteSave& save) const;

    Services m_services;
    QHash<QString, Note> m_notes;
};

} // namespace tarvik::cells
