/*
 * Takes a local file dropped on a note, uploads it and submits the note's text with the file's
 * link at the end. The check of the drop answers at once, while a coroutine does the upload and
 * the save. The note's text is read only after the upload, so edits made meanwhile are kept.
 * Failures of the upload and of the save both reach the caller through the same callback.
 */
#include "cells/note/NoteDrop.h"

#include "api/APIError.h"
#include "cells/note/NoteSaveQueue.h"
#include "cells/note/NoteUploads.h"
#include "model/async/Launch.h"
#include "services/upload/UploadError.h"

#include <QFileInfo>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

// A note without fields, without "content" or with content that is not text reads as empty.
QString noteText(const model::Asset& asset) {
    if (!asset.fields)
        return {};
    const model::AnyCodable* content = asset.fields->find(u"content"_s);
    return content ? content->textValue().value_or(QString()) : QString();
}

// The parameters are taken by value because the coroutine outlives its caller's frame: references
// would dangle after the first suspension.
QCoro::Task<void> runDrop(NoteDropServices services, QString path, model::Asset asset, QString sceneId) {
    const QString name = QFileInfo(path).fileName();
    const auto failed = [&](const QString& description) {
        if (services.fail)
            services.fail(u"Note drop failed for "_s + asset.id + u": "_s + description,
                          u"Couldn\u2019t add "_s + name + u" to the note"_s);
    };
    // The queue may be destroyed during the upload, so it is held weakly and tested again before
    // use.
    QPointer<NoteSaveQueue> saves(services.saves);
    // The owner goes with the program: a drop still uploading then ends without a word.
    const QPointer<QObject> owner(services.owner);
    // Tells a drop that never had an owner, which carries on, from one whose owner died during the
    // upload, which stops.
    const bool owned = owner != nullptr;
    std::optional<UploadedNoteFile> file;
    QString failure;
    try {
        if (!services.uploads)
            throw services::UploadError::invalidResponse();
        // (No temporaries of a conditional inside the awaited call: the compiler destroys them twice.)
        std::optional<QString> token;
        if (services.token)
            token = services.token();
        file = co_await uploadNoteFile(*services.uploads, std::move(token), path);
    } catch (const std::exception& error) {
        // The text is only kept here and reported further down, after the check that the owner
        // still lives.
        failure = api::describeError(error);
    }
    if (owned && !owner)
        co_return;
    if (!file) {
        failed(failure);
        co_return;
    }
    if (!saves) {
        failed(u"The note could not be saved"_s);
        co_return;
    }
    // The newest text of the note: on its way to the server, else the store's, else the tile's.
    std::optional<QString> text = saves->latestText(asset.id);
    if (!text && services.storedText)
        text = services.storedText(sceneId, asset.id);
    // With the text "Hi" and the link L this gives "Hi", an empty line, then L and a line feed.
    const QString next = text.value_or(noteText(asset)) + noteDropAppendix(file->markdown());
    // Hear how this save ends.
    auto* watch = new QObject(saves);
    // Both connections are made before submit, so an answer given during that call is heard too.
    // The watcher is a child of the queue and goes with it if no answer comes.
    QObject::connect(saves, &NoteSaveQueue::saved, watch,
                     [watch, id = asset.id, next](const QString& a, const QString& t, bool) {
                         // The queue reports other saves as well, so both the note and the exact
                         // text must match.
                         if (a == id && t == next)
                             watch->deleteLater();
                     });
    QObject::connect(saves, &NoteSaveQueue::failed, watch,
                     [watch, id = asset.id, next, fail = services.fail,
                      name](const QString& a, const QString& t, bool, const QString& message) {
                         if (a != id || t != next)
                             return;
                         if (fail)
                             fail(u"Note drop failed for "_s + id + u": "_s + message,
                                  u"Couldn\u2019t add "_s + name + u" to the note"_s);
                         watch->deleteLater();
                     });
    // The two empty values are the title and the commit flag, which this save leaves unset.
    saves->submit(NoteSave{sceneId, asset.id, asset.fields.value_or(model::AnyCodableMap{}), next,
                           std::nullopt, std::nullopt});
}

} // namespace

QString noteDropAppendix(const QString& markdown) {
    return u"\n\n"_s + markdown + u"\n"_s;
}

bool dropFileOnNote(const QList<QUrl>& urls, const model::Asset& asset, const QString& sceneId,
                    NoteDropServices services) {
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    // Read before the move below: the order in which arguments are evaluated is not fixed, so the
    // owner must not be taken from services there.
    QObject* owner = services.owner;
    model::launch(owner, runDrop(std::move(services), urls.first().toLocalFile(), asset, sceneId),
                  u"note drop"_s);
    // True says only that the drop was taken; the upload or the save may still fail later.
    return true;
}

} // namespace tarvik::cells
