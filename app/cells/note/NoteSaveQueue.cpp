/*
 * Runs note saves one at a time per note and keeps unsent text in memory and on disk. submit
 * writes the draft, then fills the note's waiting slot; start moves that save to running and
 * launches send, whose callback leads to finish. finish starts the next waiting save or erases the
 * note's entry, so an entry in m_notes stands for work still to do. A draft is removed only when a
 * save succeeds and no newer one waits.
 */
#include "cells/note/NoteSaveQueue.h"

#include "api/APIError.h"
#include "api/content/SceneAssetCalls.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "store/DataStore.h"
#include "store/notes/NoteSaveNotices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

// The arguments are taken by value so the coroutine frame keeps them across the suspension; api is
// a plain pointer and must outlive the request. A std::exception becomes a message, so done also
// runs after a refused save and the note doesn't stay in running.
QCoro::Task<void> send(QPointer<NoteSaveQueue> queue, api::APIService* api, NoteSave save,
                       model::AnyCodableMap fields, std::function<void(bool, QString)> done) {
    bool ok = false;
    QString message;
    try {
        if (!api)
            throw api::APIError::invalidURL();
        co_await api::updateAsset(*api, save.sceneId, save.assetId, std::move(fields), save.name,
                                  save.commit);
        ok = true;
    } catch (const std::exception& error) {
        message = api::describeError(error);
    }
    // done calls into the queue through a raw this, so it must not run once the queue is gone.
    if (queue)
        done(ok, message);
}

} // namespace

NoteSaveQueue::NoteSaveQueue(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {}

NoteSaveQueue::~NoteSaveQueue() = default;

void NoteSaveQueue::submit(NoteSave save) {
    const QString id = save.assetId;
    keepDraft(id, save.text);
    Note& note = m_notes[id];
    // For commit, waiting true and new false give true; waiting false and new none give false;
    // none on both sides stays none.
    if (note.waiting) {
        // The newer text replaces the waiting one; what that one promised (a commit, a new name)
        // still holds.
        if (note.waiting->commit.value_or(false))
            save.commit = true;
        else if (!save.commit)
            save.commit = note.waiting->commit;
        if (!save.name)
            save.name = note.waiting->name;
    }
    note.waiting = std::move(save);
    if (!note.running)
        start(id);
}

std::optional<QString> NoteSaveQueue::latestText(const QString& assetId) const {
    const auto it = m_notes.constFind(assetId);
    if (it == m_notes.constEnd())
        return std::nullopt;
    if (it->waiting)
        return it->waiting->text;
    if (it->running)
        return it->running->text;
    return std::nullopt;
}

// Needs a filled waiting slot, since running is dereferenced right after the move.
void NoteSaveQueue::start(const QString& assetId) {
    Note& note = m_notes[assetId];
    note.running = std::move(note.waiting);
    // A moved-from optional still counts as filled; without the reset, finish would see more work
    // and send an emptied save.
    note.waiting.reset();
    const NoteSave& save = *note.running;
    // The fields are read now and not at submit, so a save that had to wait picks up what the
    // store got in the meantime.
    model::AnyCodableMap fields = liveFields(save);
    fields.insert_or_assign(u"content"_s, model::AnyCodable(save.text));
    const model::Clock& clock = m_services.clock ? *m_services.clock : model::Clock::system();
    fields.insert_or_assign(u"content_updated_at"_s,
                            model::AnyCodable(model::formatISO8601(clock.now(), false)));
    // A QCoro task runs at once up to its first suspension. With no api, send ends inside this
    // call and finish may already have erased the entry, so note and save must not be used after
    // it.
    model::launch(this,
                  send(QPointer(this), m_services.api, save, std::move(fields),
                       [this, assetId](bool ok, const QString& message) { finish(assetId, ok, message); }),
                  u"note save"_s);
}

void NoteSaveQueue::finish(const QString& assetId, bool ok, const QString& message) {
    auto it = m_notes.find(assetId);
    if (it == m_notes.end() || !it->running)
        return;
    // Taken out first, because start fills running again and erase destroys the entry.
    const NoteSave done = std::move(*it->running);
    it->running.reset();
    const bool more = it->waiting.has_value();
    if (more)
        start(assetId);
    else
        m_notes.erase(it);
    const bool commit = done.commit.value_or(false);
    if (ok) {
        // With a newer save under way the file already holds that newer text, so it must stay.
        // Dropping comes before the signal, so a draft written by a slot that submits again isn't
        // deleted.
        if (!more)
            dropDraft(assetId);
        if (m_services.notices)
            m_services.notices->post(assetId, done.text);
        Q_EMIT saved(assetId, done.text, commit);
    } else {
        if (m_services.logError)
            m_services.logError(u"Note auto-save failed: "_s + message);
        Q_EMIT failed(assetId, done.text, commit, message);
    }
}

// A cell the store holds without fields gives an empty map; the caller's fields serve only when
// the store, the scene or the cell isn't there.
model::AnyCodableMap NoteSaveQueue::liveFields(const NoteSave& save) const {
    if (m_services.store) {
        const auto& states = m_services.store->sceneStates();
        const auto state = states.constFind(save.sceneId);
        if (state != states.constEnd()) {
            const auto cell = state->assets.constFind(save.assetId);
            if (cell != state->assets.constEnd())
                return cell->get().fields.value_or(model::AnyCodableMap{});
        }
    }
    return save.fields;
}

QString NoteSaveQueue::draftPath(const QString& assetId) const {
    if (m_services.draftFolder.isEmpty())
        return {};
    // Hashing turns whatever characters the id has into 64 hex digits, so a slash in it can't
    // change the folder.
    const QByteArray digest = QCryptographicHash::hash(assetId.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_services.draftFolder + u"/"_s + QString::fromLatin1(digest) + u".md"_s;
}

void NoteSaveQueue::keepDraft(const QString& assetId, const QString& text) const {
    const QString path = draftPath(assetId);
    if (path.isEmpty())
        return;
    QDir().mkpath(m_services.draftFolder);
    QFile::setPermissions(m_services.draftFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QSaveFile writes to a temporary file and replaces the old draft on commit, so a failed write
    // leaves the earlier draft whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(text.toUtf8());
    if (file.commit())
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void NoteSaveQueue::dropDraft(const QString& assetId) const {
    const QString path = draftPath(assetId);
    if (!path.isEmpty())
        QFile::remove(path);
}

// An empty draft file gives an empty text, which isn't the same as none.
std::optional<QString> NoteSaveQueue::keptDraft(const QString& assetId) const {
    const QString path = draftPath(assetId);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace tarvik::cells
