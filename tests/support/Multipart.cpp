/*
 * Cuts a multipart body into parts by searching for the boundary named in the content type.
 * parseMultipart() reads the boundary with parseHeaderValue(), walks from delimiter to delimiter
 * and gives each slice to parsePart(), which separates headers from bytes and uses the same header
 * parser for the part's name and filename. One malformed part or a missing closing delimiter
 * rejects the whole body, so callers never get a partial list.
 */
#include "Multipart.h"

#include <utility>

namespace tarvik::testing {
namespace {

struct HeaderValue {
    QByteArray token;
    QList<std::pair<QByteArray, QByteArray>> params; // names lower-cased, values unquoted
};

// Reads `token; name=value; name="quoted \" value"`.
HeaderValue parseHeaderValue(const QByteArray& text) {
    // For form-data; name="a;b"; filename=x.txt the token is form-data and the parameters are name
    // = a;b and filename = x.txt.
    HeaderValue out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipSpace = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
    };
    const qsizetype firstSemi = text.indexOf(';');
    out.token = text.left(firstSemi < 0 ? n : firstSemi).trimmed().toLower();
    if (firstSemi < 0) {
        return out;
    }
    i = firstSemi + 1;
    while (i < n) {
        skipSpace();
        qsizetype nameStart = i;
        // Stopping at a semicolon as well lets a parameter without a value through, stored with an
        // empty value.
        while (i < n && text[i] != '=' && text[i] != ';') {
            ++i;
        }
        QByteArray name = text.mid(nameStart, i - nameStart).trimmed().toLower();
        QByteArray value;
        if (i < n && text[i] == '=') {
            ++i;
            skipSpace();
            if (i < n && text[i] == '"') {
                ++i;
                while (i < n && text[i] != '"') {
                    // A backslash is dropped and the next character taken literally, so an escaped
                    // quote does not end the value. A backslash that ends the text is kept.
                    if (text[i] == '\\' && i + 1 < n) {
                        ++i;
                    }
                    value.append(text[i]);
                    ++i;
                }
                // With an unterminated quote this moves i one past n, which is why later reads
                // test i < n first.
                ++i; // closing quote
                while (i < n && text[i] != ';') {
                    ++i;
                }
            } else {
                qsizetype valueStart = i;
                while (i < n && text[i] != ';') {
                    ++i;
                }
                value = text.mid(valueStart, i - valueStart).trimmed();
            }
        }
        if (!name.isEmpty()) {
            out.params.append({name, value});
        }
        if (i < n && text[i] == ';') {
            ++i;
        }
    }
    return out;
}

std::optional<QByteArray> param(const HeaderValue& v, const QByteArray& name) {
    for (const auto& [key, value] : v.params) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// RFC 5987 extended value: charset'language'percent-encoded.
QByteArray decodeExtendedValue(const QByteArray& value) {
    // UTF-8''a%20b.txt becomes the bytes of "a b.txt". The charset label is not applied, and a
    // value without two apostrophes is returned as it is.
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0) {
        return value;
    }
    return QByteArray::fromPercentEncoding(value.mid(second + 1));
}

std::optional<MultipartPart> parsePart(const QByteArray& raw) {
    MultipartPart part;
    // The blank line ends the headers. A leading line break means there are none, and that case is
    // tested first because the bytes themselves may contain a blank line.
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    QByteArray headerBlock;
    if (raw.isEmpty()) {
        // neither headers nor bytes
    } else if (raw.startsWith("\r\n")) {
        part.body = raw.mid(2); // a part without headers
    } else if (headerEnd < 0) {
        return std::nullopt;
    } else {
        headerBlock = raw.left(headerEnd);
        part.body = raw.mid(headerEnd + 4);
    }
    for (const QByteArray& line : headerBlock.split('\n')) {
        const QByteArray trimmed = line.endsWith('\r') ? line.chopped(1) : line;
        if (trimmed.isEmpty()) {
            continue;
        }
        const qsizetype colon = trimmed.indexOf(':');
        // A header line needs at least one character before its colon, otherwise the part is
        // rejected.
        if (colon <= 0) {
            return std::nullopt;
        }
        part.headers.append({trimmed.left(colon).trimmed(), trimmed.mid(colon + 1).trimmed()});
    }
    if (const auto disposition = findHeader(part.headers, "Content-Disposition")) {
        const HeaderValue v = parseHeaderValue(*disposition);
        part.name = param(v, "name").value_or(QByteArray());
        // The extended form wins when both are given, whatever their order.
        if (const auto extended = param(v, "filename*")) {
            part.filename = decodeExtendedValue(*extended);
        } else if (const auto filename = param(v, "filename")) {
            part.filename = *filename;
        }
    }
    part.contentType = findHeader(part.headers, "Content-Type").value_or(QByteArray());
    return part;
}

} // namespace

std::optional<QList<MultipartPart>> parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    const HeaderValue type = parseHeaderValue(contentType);
    if (!type.token.startsWith("multipart/")) {
        return std::nullopt;
    }
    const auto boundary = param(type, "boundary");
    if (!boundary || boundary->isEmpty()) {
        return std::nullopt;
    }
    const QByteArray dashBoundary = "--" + *boundary;
    // The line break before a boundary belongs to the delimiter, so it never ends up in the part's
    // bytes.
    const QByteArray delimiter = "\r\n" + dashBoundary;

    // The first boundary may open the body directly or follow a preamble.
    qsizetype pos;
    if (body.startsWith(dashBoundary)) {
        pos = dashBoundary.size();
    } else {
        const qsizetype found = body.indexOf(delimiter);
        if (found < 0) {
            return std::nullopt;
        }
        pos = found + delimiter.size();
    }
    QList<MultipartPart> parts;
    for (;;) {
        // pos stands just behind a boundary here. This test precedes the line end search because
        // the closing delimiter may be the last thing in the body.
        if (body.mid(pos, 2) == "--") {
            return parts; // closing delimiter
        }
        // Skip transport padding up to the line end.
        const qsizetype lineEnd = body.indexOf("\r\n", pos);
        if (lineEnd < 0) {
            return std::nullopt;
        }
        const qsizetype start = lineEnd + 2;
        // With boundary b and the body --b, two line breaks, hi, a line break, --b--, start is 5
        // and next is 9. The slice is a line break plus hi, so the part's body is hi, and pos
        // becomes 14, at the closing dashes.
        const qsizetype next = body.indexOf(delimiter, start);
        if (next < 0) {
            return std::nullopt;
        }
        auto part = parsePart(body.mid(start, next - start));
        if (!part) {
            return std::nullopt;
        }
        parts.append(std::move(*part));
        pos = next + delimiter.size();
    }
}

} // namespace tarvik::testing
