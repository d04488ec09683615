/*
 * Turns the MIME data of a paste or a drop into ChatAttachment values. Both import functions copy
 * what they need out of the QMimeData while the call runs, then launch a coroutine that does the
 * reading and decoding through model::onWorker. makeAttachment picks an image or a file attachment
 * with the help of ImageImport, and handOver queues the result on the owner's event loop. The
 * coroutines hold the owner in a QPointer and test it after each wait, so an import whose owner is
 * gone delivers nothing.
 */
#include "DroppedItemImporter.h"

#include "ImageImport.h"

#include "model/async/Launch.h"
#include "model/async/Worker.h"
#include "model/core/Log.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>

namespace tarvik::jobs::inputs::DroppedItemImporter {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString uriList = u"text/uri-list"_s;
const QString tiff = u"image/tiff"_s;
const QString png = u"image/png"_s;
const QString qtImage = u"application/x-qt-image"_s;

std::vector<QUrl> fileUrls(const QMimeData* mime) {
    std::vector<QUrl> out;
    if (!mime || !mime->hasUrls())
        return out;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            out.push_back(url);
    return out;
}

// Image data of the clipboard: TIFF, else PNG, else Qt's own image as PNG.
std::optional<QByteArray> imageData(const QMimeData* mime) {
    if (mime->hasFormat(tiff))
        return mime->data(tiff);
    if (mime->hasFormat(png))
        return mime->data(png);
    // TIFF and PNG go out as the bytes offered; only Qt's decoded image needs encoding. A null
    // image makes pngData answer nothing, and then this function does too.
    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (auto bytes = pngData(image))
            return bytes;
    }
    return std::nullopt;
}

// The first data format that is neither text nor a link.
std::optional<QString> firstDataFormat(const QMimeData* mime) {
    static const QMimeDatabase db;
    for (const QString& format : mime->formats()) {
        if (format == uriList || format == qtImage || format.startsWith(u"text/"_s) ||
            format.contains(u"url"_s, Qt::CaseInsensitive))
            continue;
        // A format the MIME database doesn't know gives an invalid type and counts as data, so an
        // application's private format can be chosen.
        const QMimeType type = db.mimeTypeForName(format);
        if (type.isValid() && type.inherits(u"text/plain"_s))
            continue;
        return format;
    }
    return std::nullopt;
}

// makeAttachment reads the suffix to tell images from files: "image/png" gives "Dropped Item.png",
// which is tried as an image, while a format with no known suffix gives "Dropped Item" and becomes
// a file.
QString nameForFormat(const QString& format) {
    static const QMimeDatabase db;
    const QString suffix = db.mimeTypeForName(format).preferredSuffix();
    return suffix.isEmpty() ? u"Dropped Item"_s : u"Dropped Item."_s + suffix;
}

// Hands the attachment over on a later turn of the owner's event loop, and only while the owner
// lives: a worker that finished before its result was awaited must not deliver inside the call
// that asked for it. Queued calls keep their order.
void handOver(QObject* owner, ChatAttachment attachment, const OnAttachment& onAttachment) {
    if (!owner)
        return;
    // With the owner as context object, Qt discards the queued call if the owner is destroyed
    // before it runs. The lambda is mutable because the captured attachment is moved out of it.
    QMetaObject::invokeMethod(
        owner,
        [attachment = std::move(attachment), onAttachment]() mutable { onAttachment(std::move(attachment)); },
        Qt::QueuedConnection);
}

void deliver(QObject* owner, ImportedItem item, OnAttachment onAttachment) {
    // The lambda must capture nothing: a coroutine's parameters are copied into its frame, whereas
    // captures belong to the closure, which is destroyed when deliver returns.
    auto run = [](QPointer<QObject> owner, ImportedItem item,
                  OnAttachment onAttachment) -> QCoro::Task<void> {
        auto attachment = co_await makeAttachmentOnWorker(std::move(item));
        if (owner && attachment)
            handOver(owner, std::move(*attachment), onAttachment);
    };
    model::launch(owner, run(owner, std::move(item), std::move(onAttachment)), u"import"_s);
}

void reportNoData(const QStringList& formats) {
    model::logError(u"[Attachments] Dropped item produced no data — offered types: ["_s +
                        formats.join(u", "_s) + u"]"_s,
                    std::nullopt, QString::fromLatin1(source));
}

} // namespace

QStringList acceptedTypes() {
    return {uriList, u"image/*"_s, u"application/octet-stream"_s, qtImage};
}

bool canImport(const QMimeData* mime) {
    if (!mime)
        return false;
    return !fileUrls(mime).empty() || mime->hasFormat(tiff) || mime->hasFormat(png) || mime->hasImage();
}

bool importPasteboard(const QMimeData* mime, const QString& defaultFilename, QObject* owner,
                      OnAttachment onAttachment) {
    if (!mime)
        return false;
    // Local files win over image data, so a copied file that also offers a picture of itself
    // arrives as the file. True is returned without waiting for the files to be read.
    const std::vector<QUrl> urls = fileUrls(mime);
    if (!urls.empty()) {
        // One task for all of them, so they arrive in their order.
        auto run = [](QPointer<QObject> owner, std::vector<QUrl> urls,
                      OnAttachment onAttachment) -> QCoro::Task<void> {
            for (const QUrl& url : urls) {
                // The job runs on another thread and so owns a copy of the URL. Each file is
                // awaited before the next starts; one that can't be read is skipped and the rest
                // still arrive.
                auto work = [url]() -> std::optional<ChatAttachment> {
                    auto bytes = readWholeFile(url.toLocalFile());
                    if (!bytes)
                        return std::nullopt;
                    return makeAttachment({std::move(*bytes), url.fileName(), false});
                };
                auto attachment = co_await model::onWorker(nullptr, std::move(work));
                if (!owner)
                    co_return;
                if (attachment)
                    handOver(owner, std::move(*attachment), onAttachment);
            }
        };
        model::launch(owner, run(owner, urls, std::move(onAttachment)), u"paste files"_s);
        return true;
    }
    auto image = imageData(mime);
    if (!image)
        return false;
    deliver(owner, {std::move(*image), defaultFilename, true}, std::move(onAttachment));
    return true;
}

void importItemProvider(const QMimeData* mime, const QString& defaultFilename, QObject* owner,
                        OnAttachment onAttachment) {
    if (!mime)
        return;
    // Everything is taken from the drag now: it is gone once the drop returns.
    struct Offer {
        std::vector<QUrl> files;
        std::optional<QString> dataFormat;
        QByteArray data;
        std::optional<QByteArray> image;
        QStringList formats;
    };
    Offer offer;
    offer.files = fileUrls(mime);
    offer.dataFormat = firstDataFormat(mime);
    if (offer.dataFormat)
        offer.data = mime->data(*offer.dataFormat);
    offer.image = imageData(mime);
    offer.formats = mime->formats();

    auto run = [](QPointer<QObject> owner, Offer offer, QString defaultFilename,
                  OnAttachment onAttachment) -> QCoro::Task<void> {
        // Copies the offer instead of moving it, because its formats are needed for the log line
        // after the wait.
        auto work = [offer, defaultFilename]() -> std::optional<ImportedItem> {
            if (!offer.files.empty()) {
                const QUrl& url = offer.files.front();
                // A file that can't be read doesn't end the search: control falls through to the
                // data format, then to the image.
                if (auto bytes = readWholeFile(url.toLocalFile()))
                    return ImportedItem{std::move(*bytes), url.fileName(), false};
            }
            if (offer.dataFormat && !offer.data.isEmpty())
                return ImportedItem{offer.data, nameForFormat(*offer.dataFormat), false};
            if (offer.image)
                return ImportedItem{*offer.image, defaultFilename, true};
            return std::nullopt;
        };
        auto item = co_await model::onWorker(nullptr, std::move(work));
        if (!owner)
            co_return;
        if (!item) {
            reportNoData(offer.formats);
            co_return;
        }
        auto attachment = co_await makeAttachmentOnWorker(std::move(*item));
        if (owner && attachment)
            handOver(owner, std::move(*attachment), onAttachment);
    };
    model::launch(owner, run(owner, std::move(offer), defaultFilename, std::move(onAttachment)), u"drop"_s);
}

std::optional<ChatAttachment> makeAttachment(const ImportedItem& item) {
    static const QMimeDatabase db;
    bool image = item.isRawImage;
    if (!image) {
        const QString extension = pathExtension(item.filename);
        if (!extension.isEmpty()) {
            // MatchExtension judges by name alone and opens no file, so any stem will do: the
            // extension "png" is tested as "x.png", which gives image/png.
            const QMimeType type = db.mimeTypeForFile(u"x."_s + extension, QMimeDatabase::MatchExtension);
            image = type.isValid() && type.name().startsWith(u"image/"_s);
        }
    }
    if (image) {
        const QImage decoded = decodeImage(item.data);
        if (!decoded.isNull()) {
            ChatAttachment a;
            a.type = AttachmentType::image;
            a.filename = item.filename;
            if (auto prepared = prepareImage(decoded)) {
                a.data = std::move(prepared->jpeg);
                a.thumbnail = std::move(prepared->picture);
            } else {
                // If no JPEG can be made, the original bytes are sent as the image and only the
                // thumbnail is scaled down.
                a.data = item.data;
                a.thumbnail = limitWidth(decoded);
            }
            return a;
        }
        // Raw image data ends here, while a named file that doesn't decode, such as a text file
        // called "notes.png", goes on as a plain file with its bytes untouched.
        if (item.isRawImage)
            return std::nullopt;
    }
    ChatAttachment a;
    a.type = AttachmentType::file;
    a.data = item.data;
    a.filename = item.filename;
    return a;
}

QCoro::Task<std::optional<ChatAttachment>> makeAttachmentOnWorker(ImportedItem item) {
    auto work = [item = std::move(item)] { return makeAttachment(item); };
    co_return co_await model::onWorker(nullptr, std::move(work));
}

std::optional<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns what it got even after a failure, so the error state tells a broken read
    // from a complete one. An empty file is no failure and gives an empty array.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace tarvik::jobs::inputs::DroppedItemImporter
