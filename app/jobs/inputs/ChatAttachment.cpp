/*
 * Derives facts about an attachment from its name and size: the extension, lower-cased by both
 * callers of pathExtension, picks the MIME type and, once a file is uploaded, decides whether it
 * can be transcribed.
 */
#include "ChatAttachment.h"

#include <QSet>

namespace tarvik::jobs::inputs {

using namespace Qt::Literals::StringLiterals;

bool ChatAttachment::isTranscribable() const {
    static const QSet<QString> media{u"m4a"_s,  u"mp3"_s, u"wav"_s, u"mp4"_s,  u"mpeg"_s,
                                     u"mpga"_s, u"ogg"_s, u"oga"_s, u"webm"_s, u"flac"_s};
    // An attachment of another type or one not yet uploaded is ruled out before its name is looked
    // at, and the optional name is tested before it is dereferenced.
    return type == AttachmentType::file && uploadStatus.kind == UploadStatus::Kind::uploaded && filename &&
           media.contains(pathExtension(*filename).toLower());
}

QString pathExtension(const QString& filename) {
    // Cutting to the last component first keeps a folder's dot out: "a.b/c" has no extension,
    // while "a.tar.gz" gives "gz".
    const QString last = filename.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    // A name that is only an extension (".profile") has none, as a path's extension goes.
    if (dot <= 0)
        return {};
    return last.mid(dot + 1);
}

QString mimeTypeForFilename(const QString& filename) {
    static const QHash<QString, QString> table{
        {u"pdf"_s, u"application/pdf"_s},   {u"txt"_s, u"text/plain"_s},
        {u"md"_s, u"text/plain"_s},         {u"csv"_s, u"text/csv"_s},
        {u"json"_s, u"application/json"_s}, {u"xml"_s, u"application/xml"_s},
        {u"jpg"_s, u"image/jpeg"_s},        {u"jpeg"_s, u"image/jpeg"_s},
        {u"png"_s, u"image/png"_s},         {u"gif"_s, u"image/gif"_s},
        {u"webp"_s, u"image/webp"_s},       {u"mp4"_s, u"video/mp4"_s},
        {u"m4v"_s, u"video/mp4"_s},         {u"mov"_s, u"video/quicktime"_s},
        {u"mp3"_s, u"audio/mpeg"_s},        {u"m4a"_s, u"audio/mp4"_s},
        {u"aac"_s, u"audio/mp4"_s},         {u"wav"_s, u"audio/wav"_s},
    };
    return table.value(pathExtension(filename).toLower(), u"application/octet-stream"_s);
}

QString formatByteCount(qint64 count) {
    if (count < 1024)
        return QString::number(count) + u" B"_s;
    // Integer division drops the remainder: 1536 gives "1 KB" and 1048575 still gives "1023 KB".
    if (count < 1024 * 1024)
        return QString::number(count / 1024) + u" KB"_s;
    return QString::asprintf("%.1f MB", double(count) / 1048576.0);
}

} // namespace tarvik::jobs::inputs
