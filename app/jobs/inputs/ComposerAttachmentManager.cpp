/*
 * Turns inputs into entries of one list, uploads their bytes and serves the list to QML as a
 * model. Bytes are prepared first, in several cases on a worker; the entry is then appended and
 * its upload queued, and status, progress and result are written back through the entry's id. Rows
 * can shift while a coroutine is suspended, so after a wait the code looks the id up again and
 * checks a QPointer before touching the manager. List changes are announced twice: by the model's
 * row signals for views and by attachmentsChanged for the properties computed from the list.
 */
#include "ComposerAttachmentManager.h"

#include "ImageImport.h"
#include "MovieCompressor.h"
#include "VideoFileTransferable.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/SceneAssetCalls.h"
#include "model/async/Launch.h"
#include "model/async/Worker.h"
#include "model/core/Log.h"
#include "services/upload/UploadService.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tarvik::jobs::inputs {

using namespace Qt::Literals::StringLiterals;

// The texts are what TypeRole hands to QML, so changing one breaks the comparisons made there. The
// switch has no default, which lets a compiler warn when an enumerator is added; the empty string
// is reached only by a value outside the enum.
QString attachmentTypeName(AttachmentType type) {
    switch (type) {
    case AttachmentType::image:
        return u"image"_s;
    case AttachmentType::file:
        return u"file"_s;
    case AttachmentType::camera:
        return u"camera"_s;
    case AttachmentType::drawing:
        return u"drawing"_s;
    case AttachmentType::location:
        return u"location"_s;
    }
    return {};
}

// Gives the text behind StatusRole; the fraction and the failure message travel separately,
// through ProgressRole and chipStatusLine.
QString uploadStatusName(const UploadStatus& status) {
    switch (status.kind) {
    case UploadStatus::Kind::uploading:
        return u"uploading"_s;
    case UploadStatus::Kind::failed:
        return u"failed"_s;
    case UploadStatus::Kind::pending:
        return u"pending"_s;
    case UploadStatus::Kind::uploaded:
        return u"uploaded"_s;
    }
    return {};
}

namespace {

// The type to send along with the bytes. It follows how they were made, not the name: images and
// camera shots were re-encoded as JPEG, drawings as PNG. Only a plain file is judged by its
// extension, and one without a name becomes "application/octet-stream".
QString contentTypeFor(const ChatAttachment& a) {
    switch (a.type) {
    case AttachmentType::image:
    case AttachmentType::camera:
        return u"image/jpeg"_s;
    case AttachmentType::drawing:
        return u"image/png"_s;
    case AttachmentType::file:
        return mimeTypeForFilename(a.filename.value_or(u"file"_s));
    case AttachmentType::location:
        break;
    }
    return {};
}

} // namespace

// The service, upload and clock arguments are kept as references, so they must outlive the
// manager. The real movie compressor is installed as a replaceable function, which
// setVideoCompressor can swap.
ComposerAttachmentManager::ComposerAttachmentManager(api::APIService& api, services::UploadService& uploads,
                                                     model::Clock& clock, QObject* parent)
    : QAbstractListModel(parent)
    , m_api(api)
    , m_uploads(uploads)
    , m_clock(clock)
    , m_compressVideo([](QString path) { return MovieCompressor::compress(std::move(path)); }) {}

ComposerAttachmentManager::~ComposerAttachmentManager() = default;

// --- the list -----------------------------------------------------------------------------------

int ComposerAttachmentManager::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_attachments.size());
}

QVariant ComposerAttachmentManager::data(const QModelIndex& index, int role) const {
    // A view may still ask with an index from before a removal, so the row is checked against the
    // present size before the vector is read.
    if (!index.isValid() || index.row() >= int(m_attachments.size()))
        return {};
    const ChatAttachment& a = m_attachments[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return a.id.toString(QUuid::WithoutBraces);
    case TypeRole:
        return attachmentTypeName(a.type);
    case FilenameRole:
        return a.filename.value_or(QString());
    case ThumbnailRole:
        return a.thumbnail;
    case HasThumbnailRole:
        return a.hasThumbnail();
    case StatusRole:
        return uploadStatusName(a.uploadStatus);
    case ProgressRole:
        return a.uploadStatus.progress;
    case TitleRole:
        return chipTitle(a);
    case StatusLineRole:
        return chipStatusLine(a);
    case CanRetryRole:
        return a.uploadStatus.isFailed();
    case CanAnnotateRole:
        // Annotating draws on the picture, so an image whose thumbnail is null can't offer it;
        // drawings are left out even though they have one.
        return (a.type == AttachmentType::image || a.type == AttachmentType::camera) && a.hasThumbnail();
    case TranscribableRole:
        return a.isTranscribable();
    default:
        return {};
    }
}

// These names are how QML delegates reach the roles, so they must stay in step with both the Roles
// enum and the delegates. A role missing here can't be read by name even when data() answers it.
QHash<int, QByteArray> ComposerAttachmentManager::roleNames() const {
    return {{IdRole, "attachmentId"},           {TypeRole, "attachmentType"},
            {FilenameRole, "filename"},         {ThumbnailRole, "thumbnail"},
            {HasThumbnailRole, "hasThumbnail"}, {StatusRole, "uploadStatus"},
            {ProgressRole, "progress"},         {TitleRole, "title"},
            {StatusLineRole, "statusLine"},     {CanRetryRole, "canRetry"},
            {CanAnnotateRole, "canAnnotate"},   {TranscribableRole, "transcribable"}};
}

// A place shows its short label, although addLocation also stores the longer label as the
// filename. Other attachments show their filename.
QString ComposerAttachmentManager::chipTitle(const ChatAttachment& a) {
    if (a.type == AttachmentType::location && a.locationAttachment)
        return a.locationAttachment->shortLabel();
    return a.filename.value_or(QString());
}

QString ComposerAttachmentManager::chipStatusLine(const ChatAttachment& a) {
    switch (a.uploadStatus.kind) {
    case UploadStatus::Kind::failed:
        return a.uploadStatus.message;
    case UploadStatus::Kind::uploading: {
        const double p = a.uploadStatus.progress;
        // The movie placeholder has no bytes yet, so its total is 0 and it reads "Preparing…"
        // until the compressed movie takes its place and progress arrives.
        const qint64 total = a.data ? a.data->size() : 0;
        // A fraction outside 0 to 1 (or not a number) reads as not started.
        if (total > 0 && std::isfinite(p) && p > 0) {
            // A fraction above 1 is capped, so the amount sent can't exceed the total. With
            // 2097152 bytes at 0.25, sent is 524288 and the line reads "Uploading 512 KB / 2.0
            // MB".
            const qint64 sent = qint64(std::min(p, 1.0) * double(total));
            return u"Uploading "_s + formatByteCount(sent) + u" / "_s + formatByteCount(total);
        }
        return u"Preparing…"_s;
    }
    case UploadStatus::Kind::pending:
    case UploadStatus::Kind::uploaded:
        break;
    }
    return {};
}

// Replaces the list without starting or stopping uploads. A running upload still lands if its id
// is in the new list and is dropped if it isn't, so entries that are carried over must keep their
// ids.
void ComposerAttachmentManager::setAttachments(std::vector<ChatAttachment> attachments) {
    beginResetModel();
    m_attachments = std::move(attachments);
    endResetModel();
    Q_EMIT attachmentsChanged();
}

// Returns the present row of an id, or -1 when it is gone. The result holds only until the list
// next changes, so it must not be kept across a co_await.
int ComposerAttachmentManager::indexOf(QUuid id) const {
    for (std::size_t i = 0; i < m_attachments.size(); ++i)
        if (m_attachments[i].id == id)
            return int(i);
    return -1;
}

// For a row whose content changed while the row count stayed the same. No roles are named in
// dataChanged, which tells views to read them all again; attachmentsChanged then refreshes the
// properties, such as hasUploadsInProgress, that depend on the status.
void ComposerAttachmentManager::changed(int row) {
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i);
    Q_EMIT attachmentsChanged();
}

void ComposerAttachmentManager::removeAt(int index) {
    if (index < 0 || index >= count())
        return;
    // The model contract wants the erase between begin and end, with the range given in rows as
    // they were before it. An upload still running for this entry goes on and later finds no id to
    // write to.
    beginRemoveRows({}, index, index);
    m_attachments.erase(m_attachments.begin() + index);
    endRemoveRows();
    Q_EMIT attachmentsChanged();
}

void ComposerAttachmentManager::removeAll() {
    // An empty list would give the range 0 to -1, which beginRemoveRows does not accept. The
    // signal below goes out in either case.
    if (!m_attachments.empty()) {
        beginRemoveRows({}, 0, count() - 1);
        m_attachments.clear();
        endRemoveRows();
    }
    Q_EMIT attachmentsChanged();
}

// Whole seconds for file names, with the fraction cut off rather than rounded: 1000.9 gives
// "1000". The injected clock makes the names predictable when a fixed clock is passed in.
QString ComposerAttachmentManager::secondsStamp() const {
    return QString::number(qint64(std::trunc(m_clock.now().unixSeconds())));
}

// --- inputs -------------------------------------------------------------------------------------

QCoro::Task<void> ComposerAttachmentManager::addImageData(QByteArray bytes) {
    // The manager may be destroyed while the worker decodes. The QPointer lives in the coroutine
    // frame and turns null then, so it is tested before a member is used.
    QPointer<ComposerAttachmentManager> self(this);
    auto work = [bytes = std::move(bytes)] { return prepareImage(bytes); };
    auto prepared = co_await model::onWorker(nullptr, std::move(work));
    if (!self || !prepared)
        co_return;
    ChatAttachment a;
    a.type = AttachmentType::image;
    a.data = std::move(prepared->jpeg);
    // The name is taken after the wait, not before, so that the count behind it includes images
    // added while this one was being decoded.
    a.filename = nextImageFilename();
    a.thumbnail = std::move(prepared->picture);
    addAndUpload(std::move(a));
}

void ComposerAttachmentManager::addCameraImage(const QImage& image) {
    ChatAttachment a;
    a.type = AttachmentType::camera;
    // A failed encoding leaves data empty and the shot is still appended, so the user sees it fail
    // instead of seeing it vanish. The thumbnail is the shot as given, not the prepared picture.
    if (auto prepared = prepareImage(image))
        a.data = std::move(prepared->jpeg);
    a.filename = u"Photo.jpg"_s;
    a.thumbnail = image;
    addAndUpload(std::move(a));
}

void ComposerAttachmentManager::addDrawing(const QImage& image) {
    // Encoding comes before the list is touched, so a drawing that gives no PNG leaves no entry
    // behind.
    auto png = pngData(image);
    if (!png)
        return;
    ChatAttachment a;
    a.type = AttachmentType::drawing;
    a.data = std::move(*png);
    a.filename = u"drawing-"_s + secondsStamp() + u".png"_s;
    a.thumbnail = image;
    addAndUpload(std::move(a));
}

void ComposerAttachmentManager::replaceWithAnnotation(int index, const QImage& image) {
    if (index < 0 || index >= count())
        return;
    auto png = pngData(image);
    if (!png)
        return;
    ChatAttachment a;
    a.type = AttachmentType::drawing;
    a.data = std::move(*png);
    a.filename = u"annotated-"_s + secondsStamp() + u".png"_s;
    a.thumbnail = image;
    // The annotated copy carries a new id. An upload still running for the replaced picture
    // therefore can't find its entry, and its late result can't mark the annotation as uploaded.
    const QUuid id = a.id;
    // Assigning in place keeps the position in the message and the row count, so changed() is
    // enough and no insert or remove is announced.
    m_attachments[std::size_t(index)] = std::move(a);
    changed(index);
    startUpload(id);
}

void ComposerAttachmentManager::addLocation(const model::LocationAttachment& location) {
    ChatAttachment a;
    a.type = AttachmentType::location;
    a.filename = location.label();
    // A place has no bytes to send. Marking it uploaded from the start keeps it out of
    // hasUploadsInProgress, and notUploadedCount skips it by its type.
    a.uploadStatus = UploadStatus::uploaded();
    a.locationAttachment = location;
    beginInsertRows({}, count(), count());
    m_attachments.push_back(std::move(a));
    endInsertRows();
    Q_EMIT attachmentsChanged();
}

void ComposerAttachmentManager::addAndUpload(ChatAttachment attachment) {
    const QUuid id = attachment.id;
    // First and last are both the old count: one new row at the end. With three entries the new
    // one becomes row 3.
    beginInsertRows({}, count(), count());
    m_attachments.push_back(std::move(attachment));
    endInsertRows();
    Q_EMIT attachmentsChanged();
    startUpload(id);
}

void ComposerAttachmentManager::startUpload(QUuid id) {
    // After the current work, so the attachment is seen pending first.
    QPointer<ComposerAttachmentManager> self(this);
    // The queued call carries the id, not a row, because the entry may have moved or been removed
    // before the event loop gets to it; uploadAttachment then ends without doing anything.
    QMetaObject::invokeMethod(
        this,
        [self, id] {
            if (self)
                model::launch(self, self->uploadAttachment(id), u"attachment upload"_s);
        },
        Qt::QueuedConnection);
}

void ComposerAttachmentManager::pickFiles(const QList<QUrl>& files) {
    // This lambda is a coroutine that outlives pickFiles, and its captures would die with the
    // lambda object. The manager and the list are therefore passed as by-value parameters, which
    // are copied into the coroutine frame.
    auto run = [](QPointer<ComposerAttachmentManager> self, QList<QUrl> files) -> QCoro::Task<void> {
        for (const QUrl& url : files) {
            if (!url.isLocalFile())
                continue;
            auto work = [url]() -> std::optional<ChatAttachment> {
                auto bytes = DroppedItemImporter::readWholeFile(url.toLocalFile());
                if (!bytes)
                    return std::nullopt;
                return DroppedItemImporter::makeAttachment({std::move(*bytes), url.fileName(), false});
            };
            // Files are read one after the other, each awaited before the next, so the attachments
            // keep the dialog's order even when a large file comes first.
            auto attachment = co_await model::onWorker(nullptr, std::move(work));
            if (!self)
                co_return;
            if (attachment)
                self->addAndUpload(std::move(*attachment));
        }
    };
    model::launch(this, run(this, files), u"pick files"_s);
}

void ComposerAttachmentManager::addDroppedImages(const std::vector<const QMimeData*>& items) {
    QPointer<ComposerAttachmentManager> self(this);
    for (const QMimeData* item : items)
        DroppedItemImporter::importItemProvider(item, u"Dropped Image.png"_s, this, [self](ChatAttachment a) {
            if (self)
                self->addAndUpload(std::move(a));
        });
}

void ComposerAttachmentManager::addDropped(const QList<QUrl>& urls, const QVariantMap& formats) {
    QMimeData mime;
    if (!urls.isEmpty())
        mime.setUrls(urls);
    // setUrls has already written the "text/uri-list" data, so that format is skipped to keep the
    // raw bytes from QML from overwriting it.
    for (auto it = formats.begin(); it != formats.end(); ++it)
        if (it.key() != u"text/uri-list"_s)
            mime.setData(it.key(), it.value().toByteArray());
    // A drop of several files is one item per file: every file becomes an attachment, in the
    // drop's order. Anything else is one item, read by its first useful format.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); })) {
        importPasteboard(&mime, u"Dropped Image.png"_s);
        return;
    }
    addDroppedImages({&mime});
}

// The importer hands over finished attachments through the callback, which holds only a QPointer:
// one delivered after the manager is gone is dropped. The result passes on the importer's answer,
// so false leaves the content to the text field.
bool ComposerAttachmentManager::importPasteboard(const QMimeData* mime, const QString& defaultFilename) {
    QPointer<ComposerAttachmentManager> self(this);
    return DroppedItemImporter::importPasteboard(mime, defaultFilename, this, [self](ChatAttachment a) {
        if (self)
            self->addAndUpload(std::move(a));
    });
}

bool ComposerAttachmentManager::importDrop(const QList<QUrl>& urls, const QVariantMap& formats) {
    QMimeData mime;
    if (!urls.isEmpty())
        mime.setUrls(urls);
    for (auto it = formats.begin(); it != formats.end(); ++it)
        if (it.key() != u"text/uri-list"_s)
            mime.setData(it.key(), it.value().toByteArray());
    return importPasteboard(&mime, u"Dropped Image.png"_s);
}

bool ComposerAttachmentManager::pasteFromClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && importPasteboard(clipboard->mimeData(), u"Pasted Image.png"_s);
}

void ComposerAttachmentManager::setSelectedPhotos(const QList<QUrl>& photos) {
    // Compared before the assignment, since afterwards the two would be equal. Writing the same
    // selection again sends no signal, which keeps a two-way binding from looping.
    const bool same = photos == m_selectedPhotos;
    m_selectedPhotos = photos;
    if (!same)
        Q_EMIT selectedPhotosChanged();
}

// --- what sending asks --------------------------------------------------------------------------

bool ComposerAttachmentManager::hasUploadsInProgress() const {
    // Only the uploading state counts. An entry still waiting for its queued start, or one that
    // failed, is not in progress here but is included in notUploadedCount.
    return std::any_of(m_attachments.begin(), m_attachments.end(),
                       [](const ChatAttachment& a) { return a.uploadStatus.isUploading(); });
}

// What the message will refer to. The record made at the end of an upload is preferred, as it
// carries the hash and the type that was sent; an entry with only a URL gets a reference built
// from its name and bytes, without a hash. With neither, there is nothing to refer to yet.
std::optional<model::FileRef> ComposerAttachmentManager::fileRef(const ChatAttachment& a) {
    if (a.uploadedFile)
        return a.uploadedFile;
    if (!a.uploadedUrl)
        return std::nullopt;
    model::FileRef ref;
    ref.name = a.filename.value_or(u"file"_s);
    ref.url = *a.uploadedUrl;
    if (a.type != AttachmentType::location)
        ref.mimeType = mimeTypeForFilename(ref.name);
    if (a.data)
        ref.size = a.data->size();
    return ref;
}

// Judged by whether a reference exists, not by the status, so pending, uploading and failed
// entries without one count alike.
int ComposerAttachmentManager::notUploadedCount() const {
    return int(std::count_if(m_attachments.begin(), m_attachments.end(), [](const ChatAttachment& a) {
        return a.type != AttachmentType::location && !fileRef(a);
    }));
}

// Camera shots are counted too, although they are named "Photo.jpg": with one image and one camera
// shot in the list the next name is "Image-3.jpg".
QString ComposerAttachmentManager::nextImageFilename() const {
    const auto n = std::count_if(m_attachments.begin(), m_attachments.end(), [](const ChatAttachment& a) {
        return a.type == AttachmentType::image || a.type == AttachmentType::camera;
    });
    return u"Image-"_s + QString::number(n + 1) + u".jpg"_s;
}

// Keeps the list's order and silently leaves out what has no reference yet, so a caller that must
// not lose attachments has to look at notUploadedCount first.
std::vector<model::FileRef> ComposerAttachmentManager::fileRefs() const {
    std::vector<model::FileRef> out;
    for (const ChatAttachment& a : m_attachments)
        if (a.type != AttachmentType::location)
            if (auto ref = fileRef(a))
                out.push_back(std::move(*ref));
    return out;
}

// --- uploads ------------------------------------------------------------------------------------

void ComposerAttachmentManager::setUploadStatus(const UploadStatus& status, QUuid id) {
    const int row = indexOf(id);
    if (row < 0)
        return;
    m_attachments[std::size_t(row)].uploadStatus = status;
    changed(row);
}

// The call is queued even when made on the manager's own thread, so the list is not changed from
// inside the uploader's callback. The id and the fraction are copied into the event.
void ComposerAttachmentManager::reportUploadProgress(QUuid id, double progress) {
    QPointer<ComposerAttachmentManager> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, id, progress] {
            if (self)
                self->setUploadProgress(id, progress);
        },
        Qt::QueuedConnection);
}

void ComposerAttachmentManager::setUploadProgress(QUuid id, double progress) {
    const int row = indexOf(id);
    // The missing row is tested first, since -1 must not be used as an index.
    if (row < 0 || !m_attachments[std::size_t(row)].uploadStatus.isUploading())
        return;
    setUploadStatus(UploadStatus::uploading(progress), id);
}

QCoro::Task<void> ComposerAttachmentManager::uploadAttachment(QUuid id) {
    const int row = indexOf(id);
    if (row < 0)
        co_return;
    const ChatAttachment& a = m_attachments[std::size_t(row)];
    // Reached, for example, by a camera shot whose JPEG could not be made. The failure is shown on
    // the entry, and no request is sent.
    if (!a.data) {
        setUploadStatus(UploadStatus::failed(u"No data"_s), id);
        co_return;
    }
    if (a.type == AttachmentType::location)
        co_return;
    // What the upload needs is copied out now. The reference into the vector may dangle as soon as
    // the status change below runs its listeners, or while the coroutine is suspended, since
    // either can change the list. Copying the QByteArray shares its buffer, so this is cheap.
    const QString contentType = contentTypeFor(a);
    const QByteArray bytes = *a.data;
    const std::optional<QString> filename = a.filename;
    setUploadStatus(UploadStatus::uploading(0), id);

    QPointer<ComposerAttachmentManager> self(this);
    auto progress = [self, id](double fraction) {
        if (self)
            self->reportUploadProgress(id, fraction);
    };
    QString fileUrl;
    QString failure;
    try {
        fileUrl =
            co_await m_uploads.uploadData(bytes, filename.value_or(u"file"_s), contentType, std::nullopt,
                                          std::nullopt, m_api.environment().currentToken(), progress);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
        // An empty failure text means success further down, so an error without a description must
        // be given one. Otherwise a failed upload would be marked uploaded with an empty URL.
        if (failure.isEmpty())
            failure = u"Invalid server response"_s;
    }
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        // An attachment removed meanwhile shows nothing and logs nothing.
        if (self->indexOf(id) < 0)
            co_return;
        self->setUploadStatus(UploadStatus::failed(failure), id);
        model::logError(u"[Attachments] Upload failed for "_s + filename.value_or(u"file"_s) + u": "_s +
                            failure,
                        std::nullopt, QString::fromLatin1(logSource));
        co_return;
    }
    // The row is looked up again because it may have moved: after removing row 0 during the
    // upload, the entry that began in row 2 is now in row 1.
    const int done = self->indexOf(id);
    if (done < 0)
        co_return; // removed or replaced meanwhile: the file stays on the server
    ChatAttachment& target = self->m_attachments[std::size_t(done)];
    // Status, URL and reference are all set before the one changed() call, so listeners can't see
    // an uploaded entry that still lacks its reference.
    target.uploadStatus = UploadStatus::uploaded();
    target.uploadedUrl = fileUrl;
    model::FileRef ref;
    ref.name = filename.value_or(u"file"_s);
    ref.url = fileUrl;
    ref.mimeType = contentType;
    ref.size = bytes.size();
    // Size and hash come from the copy that was sent, so they describe the uploaded content even
    // if the entry's data was changed meanwhile.
    ref.sha256 = services::sha256Hex(bytes);
    target.uploadedFile = std::move(ref);
    self->changed(done);
}

QCoro::Task<void> ComposerAttachmentManager::retryUpload(int index) {
    // Only a failed entry may be retried; this keeps a second tap from starting another upload
    // beside one that is pending or running.
    if (index < 0 || index >= count() || !m_attachments[std::size_t(index)].uploadStatus.isFailed())
        co_return;
    // The id is read before the status change, whose listeners may move rows. The retry sends the
    // bytes still held in the entry, so the source is not read again.
    const QUuid id = m_attachments[std::size_t(index)].id;
    setUploadStatus(UploadStatus::pending(), id);
    co_await uploadAttachment(id);
}

void ComposerAttachmentManager::retry(int index) {
    model::launch(this, retryUpload(index), u"attachment retry"_s);
}

// --- photos and movies --------------------------------------------------------------------------

QCoro::Task<void> ComposerAttachmentManager::loadSelectedPhotos(QList<QUrl> items) {
    QPointer<ComposerAttachmentManager> self(this);
    static const QMimeDatabase db;
    int taken = 0;
    for (const QUrl& url : items) {
        if (!self)
            co_return;
        if (!url.isLocalFile() || taken >= maxPickedPhotos)
            continue;
        // Counted before loading, so a file that turns out to be unreadable still uses up one of
        // the 20 places, while a URL that isn't local does not. Of 25 local files the first 20 are
        // tried.
        ++taken;
        const QString path = url.toLocalFile();
        const QMimeType type = db.mimeTypeForFile(path);
        const bool movie = type.name().startsWith(u"video/"_s) || type.inherits(u"video/mp4"_s);
        if (movie) {
            auto copy = [path] { return VideoFileTransferable::importFile(path); };
            std::optional<VideoFileTransferable> received;
            try {
                received = co_await model::onWorker(nullptr, std::move(copy));
            } catch (const std::exception&) {
                continue; // not loadable: skipped without a message
            }
            if (!self)
                co_return;
            // The placeholder holds the movie's position while it is being compressed. It starts
            // as uploading, not pending, so that hasUploadsInProgress is already true during the
            // compression.
            ChatAttachment placeholder;
            placeholder.type = AttachmentType::file;
            placeholder.filename = u"Video.mp4"_s;
            placeholder.uploadStatus = UploadStatus::uploading(0);
            const QUuid id = placeholder.id;
            beginInsertRows({}, count(), count());
            m_attachments.push_back(std::move(placeholder));
            endInsertRows();
            Q_EMIT attachmentsChanged();
            // Launched and not awaited: compressing may take long, and the items after the movie
            // should not wait for it.
            model::launch(this, prepareMovie(received->path, id), u"movie"_s);
            continue;
        }
        auto read = [path] { return DroppedItemImporter::readWholeFile(path); };
        auto bytes = co_await model::onWorker(nullptr, std::move(read));
        if (!self)
            co_return;
        // Awaited, unlike the movie, because the task ends only once the image is in the list; the
        // next item can't get ahead of it.
        if (bytes)
            co_await addImageData(std::move(*bytes));
    }
    if (self)
        self->setSelectedPhotos({});
}

QCoro::Task<QString> ComposerAttachmentManager::compressVideo(QString path) {
    return m_compressVideo(std::move(path));
}

QCoro::Task<void> ComposerAttachmentManager::prepareMovie(QString path, QUuid placeholder) {
    QPointer<ComposerAttachmentManager> self(this);
    const QString prepared = co_await compressVideo(path);
    // The manager has not been checked since the compression, so this step uses only locals; the
    // check follows the read and covers both waits.
    auto read = [prepared] { return DroppedItemImporter::readWholeFile(prepared); };
    auto bytes = co_await model::onWorker(nullptr, std::move(read));
    if (!self) {
        QFile::remove(prepared);
        co_return;
    }
    if (!bytes) {
        setUploadStatus(UploadStatus::failed(u"Failed to read compressed video"_s), placeholder);
        co_return;
    }
    const int row = indexOf(placeholder);
    if (row < 0) {
        QFile::remove(prepared);
        co_return; // removed meanwhile: the bytes are dropped
    }
    ChatAttachment movie;
    movie.type = AttachmentType::file;
    movie.data = std::move(*bytes);
    movie.filename = u"Video.mp4"_s;
    movie.uploadStatus = UploadStatus::uploading(0);
    // The finished movie has its own id and replaces the placeholder in its row. From here on the
    // placeholder's id finds nothing, and the upload must be given the new one.
    const QUuid id = movie.id;
    m_attachments[std::size_t(row)] = std::move(movie);
    changed(row);
    co_await uploadAttachment(id);
    // Runs whether the upload succeeded or failed. The file is no longer needed, as a retry sends
    // the bytes kept in the entry, and the line uses only a local, so it also works when the
    // manager is gone.
    QFile::remove(prepared);
}

// --- drawings -----------------------------------------------------------------------------------

QCoro::Task<void> ComposerAttachmentManager::saveDrawingAsAsset(QImage image, QString sceneId,
                                                                InsertAsset insert) {
    auto png = pngData(image);
    if (!png)
        co_return;
    QPointer<ComposerAttachmentManager> self(this);
    // Both names are fixed before the upload begins, so they tell when the drawing was saved and
    // not when the server answered.
    const QString filename = u"drawing-"_s + secondsStamp() + u".png"_s;
    const QString name =
        u"Drawing "_s + QLocale().toString(m_clock.now().toDateTime().toLocalTime(), QLocale::ShortFormat);
    try {
        const QString fileUrl = co_await m_uploads.uploadData(
            *png, filename, u"image/png"_s, std::nullopt, std::nullopt, m_api.environment().currentToken());
        // Needed because m_api is used next. After the second wait only parameters and locals are
        // used, so the asset is still handed to insert if the manager has gone by then.
        if (!self)
            co_return;
        model::AnyCodableMap metadata{
            {u"imageUrl"_s, model::AnyCodable(fileUrl)},
            {u"width"_s, model::AnyCodable(qint64(image.deviceIndependentSize().width()))},
            {u"height"_s, model::AnyCodable(qint64(image.deviceIndependentSize().height()))}};
        const model::Asset asset = co_await api::createAsset(m_api, sceneId, name, u"pencil/drawing"_s,
                                                             fileUrl, std::nullopt, metadata);
        // An empty function is allowed and means that the asset is created without being put into
        // a local store.
        if (insert)
            insert(sceneId, asset);
    } catch (const std::exception& error) {
        model::logError(u"Failed to save drawing as asset: "_s + api::describeError(error), std::nullopt,
                        QString::fromLatin1(logSource));
    }
}

} // namespace tarvik::jobs::inputs
