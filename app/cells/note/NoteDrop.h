#pragma once
// A file dropped on a note tile: uploaded and linked at the end of the note's newest text, saved
// through the program's note saves. Only files of this computer are taken (a dropped web address is
// refused: the program fetches nothing on a drop's behalf), and only the first of several.
#include "model/assets/Asset.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarvik::services {
class UploadService;
}

namespace tarvik::cells {

class NoteSaveQueue;

struct NoteDropServices {
    NoteSaveQueue* saves = nullptr;
    services::UploadService* uploads = nullptr;
    std::function<std::optional<QString>()> token;
    // The note's text in the store now (none when the store holds no copy).
    std::function<std::optional<QString>(const QString& sceneId, const QString& assetId)> storedText;
    // A failure: the log line, and the message the user sees.
    std::function<void(const QString& logLine, const QString& message)> fail;
    QObject* owner = nullptr; // the task's owner
};

// The text appended for a file: two line feeds, its link, one line feed.
QString noteDropAppendix(const QString& markdown);

// True when the drop is taken (its first address is a local file); the work goes on by itself.
bool dropFileOnNote(const QList<QUrl>& urls, const model::Asset& asset, const QString& sceneId,
                    NoteDropServices services);

} // namespace tarvik::cells
