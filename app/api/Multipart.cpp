/*
 * Builds multipart form bodies in memory and makes the boundaries that separate their parts. The
 * boundary passed in must be the one announced in the request's Content-Type.
 */
#include "Multipart.h"

#include <QUuid>

namespace tarvik::api {

namespace {
const QByteArray kCRLF = QByteArrayLiteral("\r\n");

// Turns a"b into "a%22b", outer quotes included. Going byte by byte is fine, since the bytes of a
// multi-byte UTF-8 character never equal a quote, CR or LF. A "%" is not escaped.
QByteArray quotedParameter(const QString& text) {
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size() + 2);
    out.append('"');
    for (char c : utf8) {
        switch (c) {
        case '"':
            out.append("%22");
            break;
        case '\r':
            out.append("%0D");
            break;
        case '\n':
            out.append("%0A");
            break;
        default:
            out.append(c);
        }
    }
    out.append('"');
    return out;
}

QByteArray headerValue(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    utf8.replace('\r', QByteArray()).replace('\n', QByteArray());
    return utf8;
}
} // namespace

QByteArray multipartBody(const std::vector<MultipartPart>& parts, const QString& boundary) {
    const QByteArray b = boundary.toUtf8();
    QByteArray body;
    for (const MultipartPart& part : parts) {
        // Values and contents are not searched for the boundary, so it must not occur in them;
        // hence the random one below.
        body += "--" + b + kCRLF;
        if (const auto* field = std::get_if<MultipartField>(&part)) {
            body += "Content-Disposition: form-data; name=" + quotedParameter(field->name) + kCRLF;
            body += kCRLF;
            body += field->value.toUtf8() + kCRLF;
        } else {
            const auto& file = std::get<MultipartFile>(part);
            body += "Content-Disposition: form-data; name=" + quotedParameter(file.name) +
                    "; filename=" + quotedParameter(file.fileName) + kCRLF;
            body += "Content-Type: " + headerValue(file.contentType) + kCRLF;
            body += kCRLF;
            body += file.content + kCRLF;
        }
    }
    // With no parts, this closing line is the whole body.
    body += "--" + b + "--" + kCRLF;
    return body;
}

QString newMultipartBoundary() {
    // Only the UUID is upper-cased. The result has 7 + 36 = 43 characters, within the 70 that
    // multipart allows.
    return QStringLiteral("tarvik-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace tarvik::api
