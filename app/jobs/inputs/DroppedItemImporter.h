#pragma once

#include "ChatAttachment.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;

namespace tarvik::jobs::inputs {

// Content read from a paste or a drop before it becomes an attachment.
struct ImportedItem {
    QByteArray data;
    QString filename;
    // The bytes are image data rather than a file (clipboard image data, the image of a drop): the
    // name is the caller's default, the extension test is skipped and bytes that are no image give
    // no attachment.
    bool isRawImage = false;
};

// Turns what is pasted into the composer or dropped onto it into attachments: files given by file
// URL, PNG or TIFF data, image data, and the other data formats of a drop. Files are read and images
// decoded on a worker; every finished attachment reaches `onAttachment` on the GUI thread, after
// the call has answered. Holds nothing between calls.
namespace DroppedItemImporter {

using OnAttachment = std::function<void(ChatAttachment)>;

inline constexpr auto source = "DroppedItemImporter";

// The MIME types a drop zone accepts.
QStringList acceptedTypes();

// Whether a drag's content is for the importer: file URLs (not web links), TIFF, PNG or image data.
bool canImport(const QMimeData* mime);

// A paste or a drop on the text field. True when the content held file URLs, TIFF, PNG or image
// data (the attachments follow, none or several, file URLs in their order); false when it held
// none of them, so that the field pastes its text.
bool importPasteboard(const QMimeData* mime, const QString& defaultFilename, QObject* owner,
                      OnAttachment onAttachment);

// One item dropped onto the composer: its file URL, else its first data format that is neither
// text nor a link, else its image; at most one attachment follows. An item that yields nothing
// writes one error line naming the formats it offered.
void importItemProvider(const QMimeData* mime, const QString& defaultFilename, QObject* owner,
                        OnAttachment onAttachment);

// An image attachment (JPEG at most 1000 wide, its picture as thumbnail) when the name's extension
// denotes an image type, or the item is raw image data, and the bytes decode; a file attachment
// with the bytes as read otherwise; nothing for raw image data that does not decode. Pure: any
// thread.
std::optional<ChatAttachment> makeAttachment(const ImportedItem& item);

// makeAttachment on a worker.
QCoro::Task<std::optional<ChatAttachment>> makeAttachmentOnWorker(ImportedItem item);

// Reads a whole file; nothing when it can't be read. Any thread.
std::optional<QByteArray> readWholeFile(const QString& path);

} // namespace DroppedItemImporter

} // namespace tarvik::jobs::inputs
