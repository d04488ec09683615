/*
 * Keeps the text of one open note in step with a web page or a native editor and decides when it
 * is saved. Edits restart a short draft timer and a long commit timer, and both end in save, which
 * compares the text with baselines to avoid sending it twice. Answers of the save queue then
 * confirm those baselines or move them back. Uploads put a placeholder into the text first and
 * later swap it for the link. The note must be opened before anything is saved.
 */
#include "cells/note/NoteEditorModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "cells/note/NoteSaveQueue.h"
#include "cells/note/NoteUploads.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "services/upload/UploadService.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <boost/json/parse.hpp>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

// Serves both as the inserted text and as the search key when the upload ends, so the two must
// stay the same string.
const QString NoteEditorModel::placeholder = u"_Uploading\u2026_"_s;
// The chained tests make the script do nothing on a page that has not set up its object or lacks
// the function.
const QString NoteEditorModel::focusScript =
    u"window.tarvikExperience && window.tarvikExperience.focus && window.tarvikExperience.focus();"_s;
const QString NoteEditorModel::blurScript =
    u"window.tarvikExperience && window.tarvikExperience.blur && window.tarvikExperience.blur();"_s;

namespace {

QString noteText(const model::Asset& asset) {
    if (!asset.fields)
        return {};
    const model::AnyCodable* content = asset.fields->find(u"content"_s);
    return content ? content->textValue().value_or(QString()) : QString();
}

// Gives no value for a missing or non-text member, so callers can tell that from an empty string.
std::optional<QString> textMember(const boost::json::object& message, std::string_view key) {
    const boost::json::value* value = message.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<model::AnyCodable> bodyOf(const boost::json::object& message) {
    return model::AnyCodable(boost::json::value(message));
}

// The callback captures the editor as a plain pointer, so it may run only after the weak pointer
// shows that the editor outlived the sleep.
QCoro::Task<void> waitThen(QPointer<NoteEditorModel> model, model::Clock* clock,
                           std::chrono::milliseconds delay, std::function<void()> then) {
    co_await clock->sleep(delay);
    if (model)
        then();
}

// Calls done with either a file or a failure text, and only while the editor lives. The upload
// itself does not depend on the editor: if that closes, the upload can finish and its result is
// dropped.
QCoro::Task<void> runUpload(QPointer<NoteEditorModel> model, services::UploadService* uploads,
                            std::optional<QString> token, QString path,
                            std::function<void(std::optional<UploadedNoteFile>, QString)> done) {
    std::optional<UploadedNoteFile> file;
    QString failure;
    try {
        if (!uploads)
            throw services::UploadError::invalidResponse();
        file = co_await uploadNoteFile(*uploads, std::move(token), std::move(path));
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (model)
        done(std::move(file), failure);
}

} // namespace

NoteEditorModel::NoteEditorModel(NoteEditorServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    // The timers use the clock without a test, so it must be set by now.
    if (!m_services.clock)
        m_services.clock = &model::Clock::system();
    if (m_services.saves) {
        connect(m_services.saves, &NoteSaveQueue::saved, this, &NoteEditorModel::onSaved);
        connect(m_services.saves, &NoteSaveQueue::failed, this,
                [this](const QString& id, const QString& text, bool commit, const QString&) {
                    onFailed(id, text, commit);
                });
    }
}

NoteEditorModel::~NoteEditorModel() = default;

void NoteEditorModel::open(const widgets::WidgetAsset& asset, const QString& sceneId, bool autoFocus,
                           bool embedded, bool hasCallbacks) {
    if (asset.asset())
        open(*asset.asset(), sceneId, autoFocus, embedded, hasCallbacks);
}

// The cell, scene and flags are replaced on each call, but the text and baselines only on the
// first. A newer copy that arrives while the user types therefore does not overwrite the typing.
void NoteEditorModel::open(const model::Asset& asset, const QString& sceneId, bool autoFocus, bool embedded,
                           bool hasCallbacks) {
    m_asset = asset;
    m_widgetAsset = widgets::WidgetAsset(asset);
    m_sceneId = sceneId;
    m_embedded = embedded;
    m_hasCallbacks = hasCallbacks;
    if (!m_opened) {
        m_opened = true;
        const QString text = noteText(asset);
        // All baselines start at the cell's own text, so opening and closing a note without an
        // edit sends nothing.
        m_content = m_originalContent = m_committedContent = m_savedContent = m_savedCommitted = text;
        m_shouldFocus = autoFocus;
        // Text that did not reach the server last time (still on its way, or kept after a failure).
        std::optional<QString> kept;
        if (m_services.saves) {
            // A save still on its way wins over a draft kept after a failure.
            kept = m_services.saves->latestText(asset.id);
            if (!kept)
                kept = m_services.saves->keptDraft(asset.id);
        }
        if (kept && *kept != text) {
            // Only the text changes and the baselines stay at the cell's text, so the timers find
            // a difference and send the kept text again.
            m_content = *kept;
            schedule(Timer::draft);
            schedule(Timer::commit);
        }
        Q_EMIT contentChanged();
        notify();
    }
    Q_EMIT assetChanged();
}

bool NoteEditorModel::showsToolbarMenu() const {
    const QString type = m_asset.type.value_or(QString());
    if (type == u"tarvik/webview"_s || type == u"webview"_s || type == u"tarvik/note"_s)
        return true;
    if (const auto url = m_asset.openURL(); url && QUrl(*url, QUrl::StrictMode).isValid())
        return true;
    return m_hasCallbacks;
}

// Changes the text without starting a timer. Callers that want it saved must schedule that
// themselves, as the upload steps do.
void NoteEditorModel::setContent(const QString& text) {
    if (text == m_content)
        return;
    m_content = text;
    Q_EMIT contentChanged();
}

void NoteEditorModel::edit(const QString& text) {
    if (text == m_content)
        return;
    setContent(text);
    schedule(Timer::draft);
    schedule(Timer::commit);
}

void NoteEditorModel::setPageAvailable(bool available) {
    if (available == m_pageAvailable)
        return;
    m_pageAvailable = available;
    notify();
}

void NoteEditorModel::setEditorFocused(bool focused) {
    if (focused == m_focused)
        return;
    m_focused = focused;
    notify();
}

void NoteEditorModel::setShowingPhotoPicker(bool showing) {
    if (showing == m_photoPicker)
        return;
    m_photoPicker = showing;
    notify();
}

void NoteEditorModel::setShowingFileImporter(bool showing) {
    if (showing == m_fileImporter)
        return;
    m_fileImporter = showing;
    notify();
}

void NoteEditorModel::notify() {
    Q_EMIT stateChanged();
}

// --- timers ---------------------------------------------------------------------------------------

void NoteEditorModel::schedule(Timer timer) {
    const auto i = std::size_t(timer);
    const quint64 generation = ++m_generation[i];
    m_armed[i] = true;
    const auto delay = timer == Timer::draft    ? draftDelay
                       : timer == Timer::commit ? commitDelay
                       : timer == Timer::focus  ? focusDelay
                                                : fallbackDelay;
    model::launch(this, waitThen(QPointer(this), m_services.clock, delay, [this, timer, generation] {
                      const auto k = std::size_t(timer);
                      if (m_generation[k] != generation || !m_armed[k])
                          return;
                      m_armed[k] = false;
                      fire(timer);
                  }));
}

// The sleep itself is not stopped: it still wakes, finds a newer number and does nothing.
void NoteEditorModel::cancel(Timer timer) {
    const auto i = std::size_t(timer);
    ++m_generation[i];
    m_armed[i] = false;
}

void NoteEditorModel::fire(Timer timer) {
    switch (timer) {
    case Timer::draft:
        save(false);
        break;
    case Timer::commit:
        save(true);
        break;
    case Timer::fallback:
        // A page that reported ready in time keeps the native editor away.
        if (!m_ready) {
            m_showingFallback = true;
            notify();
        }
        break;
    case Timer::focus:
        Q_EMIT pageScript(focusScript);
        break;
    }
}

// --- lifecycle -------------------------------------------------------------------------------------

void NoteEditorModel::appear() {
    cancel(Timer::fallback);
    if (!m_pageAvailable) {
        // No page to wait for: the native editor at once.
        m_showingFallback = true;
        notify();
        return;
    }
    schedule(Timer::fallback);
}

void NoteEditorModel::disappear() {
    setEditorFocused(false);
    Q_EMIT pageScript(blurScript);
    cancel(Timer::fallback);
    // Closing commits at once rather than leaving it to timers, whose waits do nothing once the
    // editor is destroyed.
    flushAndCommit();
}

void NoteEditorModel::setApplicationActive(bool active) {
    // Only going inactive saves; becoming active again does nothing here.
    if (!active && m_opened)
        flushAndCommit();
}

// The flag is shared with the page's "ready" message and cleared by whichever comes first, so the
// automatic focus is given once per opened note.
bool NoteEditorModel::takeAutomaticFocus() {
    if (!m_shouldFocus)
        return false;
    m_shouldFocus = false;
    notify();
    return true;
}

// One commit covers a waiting draft too, so both timers are cancelled before it.
void NoteEditorModel::flushAndCommit() {
    cancel(Timer::draft);
    cancel(Timer::commit);
    save(true);
}

// --- page messages -------------------------------------------------------------------------------

void NoteEditorModel::handleExperienceMessage(const QVariantMap& message) {
    // Goes through JSON text to turn Qt's map into the object type that handleMessage reads. A
    // message that does not parse to an object is dropped.
    const QByteArray bytes =
        QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact);
    boost::system::error_code ec;
    const boost::json::value value =
        boost::json::parse(std::string_view(bytes.constData(), bytes.size()), ec);
    if (!ec && value.is_object())
        handleMessage(value.get_object());
}

void NoteEditorModel::handleMessage(const boost::json::object& message) {
    const QString type = textMember(message, "type").value_or(QString());
    if (type == u"ready"_s) {
        // A page that reports ready late still takes over from a native editor already on screen.
        m_ready = true;
        m_showingFallback = false;
        // The text is sent only when the page reports a different one; a message without content
        // gets no answer.
        if (const auto content = textMember(message, "content"); content && *content != m_content)
            pushMarkdown();
        if (m_shouldFocus) {
            m_shouldFocus = false;
            schedule(Timer::focus);
        }
        notify();
    } else if (type == u"focus"_s) {
        setEditorFocused(true);
    } else if (type == u"blur"_s) {
        setEditorFocused(false);
    } else if (type == u"change"_s) {
        // Goes through edit, so a page that repeats the current text restarts no timer.
        if (const auto content = textMember(message, "content"))
            edit(*content);
    } else if (type == u"command"_s) {
        const QString command = textMember(message, "command").value_or(QString());
        if (command == u"pickPhoto"_s) {
            recordSelection(message);
            setShowingPhotoPicker(true);
        } else if (command == u"pickFile"_s) {
            recordSelection(message);
            setShowingFileImporter(true);
        } else if (command == u"done"_s) {
            setEditorFocused(false);
            Q_EMIT pageScript(blurScript);
            // Only the draft timer is replaced by this save. A waiting commit timer stays armed
            // and still commits the text later.
            cancel(Timer::draft);
            save(false);
        }
    }
}

// The page's own text becomes the editor's, as the reported positions count in that text. The
// selection is kept only when both ends are given; otherwise an older one is cleared, so that it
// cannot steer this upload.
void NoteEditorModel::recordSelection(const boost::json::object& message) {
    const QString reference = textMember(message, "content").value_or(m_content);
    setContent(reference);
    const auto body = bodyOf(message);
    const auto start = payloadInteger(u"selectionStart"_s, body);
    const auto end = payloadInteger(u"selectionEnd"_s, body);
    if (start && end)
        m_pendingInsertion = NoteUploadInsertionContext{reference, *start, *end};
    else
        m_pendingInsertion.reset();
}

void NoteEditorModel::pushMarkdown() {
    Q_EMIT pageMarkdown(m_content);
}

// --- saving ----------------------------------------------------------------------------------------

void NoteEditorModel::save(bool commit) {
    if (!m_opened)
        return;
    // A commit is also sent for text that went out only as a draft. After an edit to "A" the draft
    // timer sends it, the commit timer sends it once more as a commit, and a third save finds both
    // baselines at "A" and returns.
    if (m_content == m_originalContent && (!commit || m_content == m_committedContent))
        return;
    const QString title = noteHeadingTitle(m_content).value_or(u"Untitled"_s);
    std::optional<QString> name;
    // The title goes along only when it differs from the name the cell has now.
    if (title != m_asset.name)
        name = title;
    // The baselines move when the save is asked for, not when it is answered, so a timer firing in
    // between does not send the same text twice. onFailed takes this back.
    m_originalContent = m_content;
    if (commit)
        m_committedContent = m_content;
    if (!m_services.saves)
        return;
    m_services.saves->submit(NoteSave{m_sceneId, m_asset.id, m_asset.fields.value_or(model::AnyCodableMap{}),
                                      m_content, name, commit});
}

// Records what the server holds, the state onFailed returns to. Any successful save of this note,
// draft or commit, clears the not-saved notice, but only a commit emits committed.
void NoteEditorModel::onSaved(const QString& assetId, const QString& text, bool commit) {
    if (assetId != m_asset.id)
        return;
    m_savedContent = text;
    if (commit)
        m_savedCommitted = text;
    // The name went out with it: later saves of the same title send none.
    if (const auto title = noteHeadingTitle(text))
        m_asset.name = *title;
    else
        m_asset.name = u"Untitled"_s;
    if (m_notSaved) {
        m_notSaved = false;
        notify();
    }
    if (commit)
        Q_EMIT committed();
}

// A baseline moves back only if it still holds the failed text. If "A" fails after "B" was
// submitted, the baseline stays at "B" and that save is left alone. If "B" fails as well, the
// baseline returns to the last text the server took, and the next save sends the current text.
void NoteEditorModel::onFailed(const QString& assetId, const QString& text, bool commit) {
    if (assetId != m_asset.id)
        return;
    // The baselines go back to what the server holds, so the next save sends the text again.
    if (m_originalContent == text)
        m_originalContent = m_savedContent;
    if (commit && m_committedContent == text)
        m_committedContent = m_savedCommitted;
    m_notSaved = true;
    notify();
}

// --- uploads ---------------------------------------------------------------------------------------

void NoteEditorModel::uploadFile(const QUrl& file) {
    if (!file.isLocalFile())
        return;
    // Counted before the task is launched, so an upload that ends at once still finds its own
    // count to take off.
    ++m_uploads;
    insertUploadPlaceholder();
    std::optional<QString> token;
    if (m_services.api)
        token = m_services.api->environment().currentToken();
    // With a separate owner the upload is not tied to the editor's lifetime; without one the
    // editor owns it.
    QObject* owner = m_services.taskOwner ? m_services.taskOwner : this;
    model::launch(owner,
                  runUpload(QPointer(this), m_services.uploads, token, file.toLocalFile(),
                            [this](std::optional<UploadedNoteFile> uploaded, const QString& failure) {
                                if (uploaded) {
                                    // The link goes in before the count drops, so the text is
                                    // already complete when isUploading turns false.
                                    resolveUploadPlaceholder(uploaded->markdown());
                                    --m_uploads;
                                    notify();
                                } else {
                                    failUpload(failure);
                                }
                            }),
                  u"note upload"_s);
    notify();
}

void NoteEditorModel::importFailed(const QString& description) {
    m_error = description;
    notify();
}

void NoteEditorModel::dismissError() {
    m_error.reset();
    notify();
}

void NoteEditorModel::insertUploadPlaceholder() {
    const QString text = m_content;
    std::optional<qsizetype> start;
    std::optional<qsizetype> end;
    // The reported positions hold only for the text they were measured in. If it has changed
    // since, they are ignored and uploadInsertionRange gets no selection.
    if (m_pendingInsertion && m_pendingInsertion->content == text) {
        start = qsizetype(m_pendingInsertion->selectionStartUTF16);
        end = qsizetype(m_pendingInsertion->selectionEndUTF16);
    }
    const auto range = uploadInsertionRange(text, start, end);
    const QString block = uploadBlock(placeholder, text, range);
    // The whole block is remembered, not just the placeholder, so a failed upload can take out
    // whatever was added around it.
    m_activePlaceholderBlock = block;
    m_pendingInsertion.reset();
    QString next = text;
    next.replace(range.first, range.second - range.first, block);
    setContent(next);
    pushMarkdown();
    schedule(Timer::draft);
    schedule(Timer::commit);
}

// Looks for the remembered block first, then for the bare placeholder in case the user edited
// around it. If both are gone, a link is inserted as a new block, while empty markdown, which
// stands for a failed upload, leaves the text as it is.
void NoteEditorModel::resolveUploadPlaceholder(const QString& markdown) {
    QString text = m_content;
    if (m_activePlaceholderBlock && text.contains(*m_activePlaceholderBlock)) {
        const qsizetype at = text.indexOf(*m_activePlaceholderBlock);
        QString replacement;
        if (!markdown.isEmpty()) {
            // The placeholder is swapped inside a copy of the block, which keeps the spacing
            // around it. With empty markdown the replacement stays empty and the whole block
            // disappears.
            replacement = *m_activePlaceholderBlock;
            replacement.replace(placeholder, markdown);
        }
        text.replace(at, m_activePlaceholderBlock->size(), replacement);
    } else if (text.contains(placeholder)) {
        text.replace(text.indexOf(placeholder), placeholder.size(), markdown);
    } else if (!markdown.isEmpty()) {
        std::optional<qsizetype> start;
        std::optional<qsizetype> end;
        // Used only when a newer photo or file request has recorded a selection, since inserting
        // the placeholder cleared the earlier one.
        if (m_pendingInsertion && m_pendingInsertion->content == text) {
            start = qsizetype(m_pendingInsertion->selectionStartUTF16);
            end = qsizetype(m_pendingInsertion->selectionEndUTF16);
        }
        const auto range = uploadInsertionRange(text, start, end);
        text.replace(range.first, range.second - range.first, uploadBlock(markdown, text, range));
    }
    m_activePlaceholderBlock.reset();
    setContent(text);
    pushMarkdown();
    schedule(Timer::draft);
    schedule(Timer::commit);
}

// Takes the placeholder out by resolving it with empty markdown, then shows the error. The count
// is lowered here, so the caller must not lower it again.
void NoteEditorModel::failUpload(const QString& description) {
    resolveUploadPlaceholder(QString());
    m_error = u"Upload failed: "_s + description;
    // The method can be called without a running upload, and the test keeps the count from going
    // below zero.
    if (m_uploads > 0)
        --m_uploads;
    notify();
}

} // namespace tarvik::cells
