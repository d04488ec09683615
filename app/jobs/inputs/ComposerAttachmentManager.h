#pragma once

#include "ChatAttachment.h"
#include "DroppedItemImporter.h"

#include "model/assets/Asset.h"
#include "model/core/Clock.h"
#include "model/workspace/FileRef.h"
#include "model/workspace/LocationAttachment.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class QMimeData;

namespace tarvik::api {
class APIService;
}
namespace tarvik::services {
class UploadService;
}

namespace tarvik::jobs::inputs {

// The attachments of the message being written in the composer, in the order they were added, and
// every way an input becomes one: picked photos and movies, a camera image, a drawing, an annotated
// copy, a place, picked files, dropped and pasted content. Each new attachment but a place is
// uploaded at once; every step of an upload finds its attachment again by id and drops its outcome
// when the attachment is gone (uploads are never cancelled). GUI thread; decoding, reading files and
// hashing run on workers.
class ComposerAttachmentManager : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composer owns its attachment manager")
    Q_PROPERTY(int count READ count NOTIFY attachmentsChanged)
    Q_PROPERTY(bool hasUploadsInProgress READ hasUploadsInProgress NOTIFY attachmentsChanged)
    Q_PROPERTY(int notUploadedCount READ notUploadedCount NOTIFY attachmentsChanged)
    Q_PROPERTY(
        QList<QUrl> selectedPhotos READ selectedPhotos WRITE setSelectedPhotos NOTIFY selectedPhotosChanged)

  public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the attachment's id as text
        TypeRole,                  // "image", "file", "camera", "drawing" or "location"
        FilenameRole,              // the name, or "" when it has none
        ThumbnailRole,             // QImage (null when none)
        HasThumbnailRole,          // whether there is a picture
        StatusRole,                // "pending", "uploading", "uploaded" or "failed"
        ProgressRole,              // the fraction sent while uploading
        TitleRole,                 // the chip's title line ("" for none)
        StatusLineRole,            // the chip's status line ("" for none)
        CanRetryRole,              // failed
        CanAnnotateRole,           // an image or camera shot with a picture
        TranscribableRole,         // an uploaded audio or video file
    };

    // The movie re-encoder: a movie file to the file to upload (the given one when it can't).
    using VideoCompressor = std::function<QCoro::Task<QString>(QString path)>;
    // Puts a created cell into the store (DataStore::insertAsset).
    using InsertAsset = std::function<void(const QString& sceneId, const model::Asset& asset)>;

    static constexpr auto logSource = "ComposerAttachmentManager";
    static constexpr int maxPickedPhotos = 20;

    ComposerAttachmentManager(api::APIService& api, services::UploadService& uploads,
                              model::Clock& clock = model::Clock::system(), QObject* parent = nullptr);
    ~ComposerAttachmentManager() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<ChatAttachment>& attachments() const { return m_attachments; }
    // The composer's own write of the list (removing one attachment, say).
    void setAttachments(std::vector<ChatAttachment> attachments);
    int count() const { return int(m_attachments.size()); }

    // --- inputs -------------------------------------------------------------------------------
    // Image bytes become an "Image-<n>.jpg" JPEG (at most 1000 wide), uploaded; nothing when they
    // are no image. The returned task ends once the attachment is in the list.
    QCoro::Task<void> addImageData(QByteArray bytes);
    // Always added as "Photo.jpg"; without JPEG bytes its upload fails with "No data".
    Q_INVOKABLE void addCameraImage(const QImage& image);
    // "drawing-<seconds>.png"; nothing when the image gives no PNG.
    Q_INVOKABLE void addDrawing(const QImage& image);
    // Replaces the attachment at `index` by "annotated-<seconds>.png" and uploads that.
    Q_INVOKABLE void replaceWithAnnotation(int index, const QImage& image);
    // Appended as uploaded, never uploaded.
    void addLocation(const model::LocationAttachment& location);
    // Appends and starts the upload on the next turn, so observers see it pending first.
    void addAndUpload(ChatAttachment attachment);
    // Files chosen in the file dialog, in its order; unreadable ones are skipped.
    Q_INVOKABLE void pickFiles(const QList<QUrl>& files);
    // Items dropped onto the composer; each becomes at most one attachment.
    void addDroppedImages(const std::vector<const QMimeData*>& items);
    // A drop on the composer from QML: its file URLs and its data by MIME type. Every dropped file
    // becomes an attachment, in the drop's order; other content is one dropped item.
    Q_INVOKABLE void addDropped(const QList<QUrl>& urls, const QVariantMap& formats);
    // Paste or drop on the text field: true when the content was for the importer.
    bool importPasteboard(const QMimeData* mime, const QString& defaultFilename);
    Q_INVOKABLE bool pasteFromClipboard();
    // A drop on the text field from QML (ComposerTextInput.fileDropped): as a paste of that content.
    Q_INVOKABLE bool importDrop(const QList<QUrl>& urls, const QVariantMap& formats);

    QList<QUrl> selectedPhotos() const { return m_selectedPhotos; }
    void setSelectedPhotos(const QList<QUrl>& photos);
    Q_INVOKABLE void removeAt(int index);
    Q_INVOKABLE void removeAll();

    // --- what sending asks --------------------------------------------------------------------
    bool hasUploadsInProgress() const;
    int notUploadedCount() const;
    QString nextImageFilename() const;
    std::vector<model::FileRef> fileRefs() const;
    static std::optional<model::FileRef> fileRef(const ChatAttachment& attachment);

    // --- uploads ------------------------------------------------------------------------------
    QCoro::Task<void> uploadAttachment(QUuid id);
    QCoro::Task<void> retryUpload(int index);
    Q_INVOKABLE void retry(int index);
    void setUploadStatus(const UploadStatus& status, QUuid id);
    // Any thread: queues the progress for the GUI thread.
    void reportUploadProgress(QUuid id, double progress);
    // Lands only while the attachment is still uploading: a late report never turns a finished
    // upload back.
    void setUploadProgress(QUuid id, double progress);

    // --- photos and movies --------------------------------------------------------------------
    // Picked images and movies in their order (at most 20), then the selection is emptied.
    QCoro::Task<void> loadSelectedPhotos(QList<QUrl> items);
    // The re-encoded movie, or `path` when no export could be made.
    QCoro::Task<QString> compressVideo(QString path);
    void setVideoCompressor(VideoCompressor compressor) { m_compressVideo = std::move(compressor); }

    // --- drawings -----------------------------------------------------------------------------
    // Uploads the drawing as PNG and creates a "pencil/drawing" cell of the scene pointing at it,
    // put into the store at once. Failures write one error line; nothing is shown.
    QCoro::Task<void> saveDrawingAsAsset(QImage image, QString sceneId, InsertAsset insert);

    // The chip's texts.
    static QString chipTitle(const ChatAttachment& attachment);
    static QString chipStatusLine(const ChatAttachment& attachment);

  Q_SIGNALS:
    void attachmentsChanged();
    void selectedPhotosChanged();

  private:
    int indexOf(QUuid id) const;
    void changed(int row);
    void startUpload(QUuid id);
    QString secondsStamp() const;
    QCoro::Task<void> prepareMovie(QString path, QUuid placeholder);

    api::APIService& m_api;
    services::UploadService& m_uploads;
    model::Clock& m_clock;
    std::vector<ChatAttachment> m_attachments;
    QList<QUrl> m_selectedPhotos;
    VideoCompressor m_compressVideo;
};

QString attachmentTypeName(AttachmentType type);
QString uploadStatusName(const UploadStatus& status);

} // namespace tarvik::jobs::inputs
