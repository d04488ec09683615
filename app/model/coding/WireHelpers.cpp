/*
 * Turns text into URL paths, server error bodies into messages and request URLs into log labels,
 * keeping no state between calls. Paths are split at slashes and each piece is encoded byte by
 * byte from its UTF-8 form. The two body readers parse separately: one answers nullopt when no
 * text is found, the other falls back to a fixed sentence.
 */
#include "WireHelpers.h"

#include "model/coding/CodingJSON.h"

#include "Coding.h"

namespace tarvik::model {

namespace {
bool inPathSet(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '=':
    case ':':
    case '@':
        return true;
    default:
        return false;
    }
}
} // namespace

QString encodePathSegment(const QString& segment) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    const QByteArray utf8 = segment.toUtf8();
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        // Unsigned, so that the shift below stays within 0 to 15 for bytes from 0x80 up: "é" is C3
        // A9 and becomes "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (inPathSet(c)) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xF]);
        }
    }
    return QString::fromLatin1(out);
}

QString encodePathSegments(const QString& path) {
    QStringList encoded;
    // Splitting comes first, since encoding the whole path would turn its slashes into "%2F".
    for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts))
        encoded.append(encodePathSegment(segment));
    return encoded.join(u'/');
}

std::optional<QString> serverErrorMessage(const QByteArray& body) {
    boost::system::error_code ec;
    const auto v =
        boost::json::parse(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), ec);
    // Malformed JSON is reported through ec, not thrown.
    if (ec || !v.is_object())
        return std::nullopt;
    const auto& o = v.get_object();
    const auto it = o.find("error");
    if (it == o.end() || !it->value().is_string())
        return std::nullopt;
    const auto& s = it->value().get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

namespace {
struct RefusalBody {
    std::optional<QString> error;
    static RefusalBody decode(const KeyedReader& r) { return {r.decode<std::optional<QString>>("error")}; }
};
} // namespace

QString refusalMessage(const QByteArray& body, int httpStatus) {
    try {
        const auto parsed = sharedJSONDecoder().decode<RefusalBody>(body);
        // An empty "error" string still counts as present and is returned as it is.
        if (parsed.error)
            return *parsed.error;
    } catch (const DecodingError&) {
    }
    return QStringLiteral("The server refused (status %1).").arg(httpStatus);
}

QString requestLabel(const std::optional<QUrl>& url, const QString& currentServerURL) {
    if (!url || url->isEmpty())
        return QStringLiteral("?");
    const QString absolute = url->toString(QUrl::FullyEncoded);
    // Every string starts with an empty one, so without the first test an unset server address
    // would give the whole URL as label.
    if (!currentServerURL.isEmpty() && absolute.startsWith(currentServerURL))
        return absolute.mid(currentServerURL.size());
    QString label = url->path(QUrl::FullyDecoded);
    if (url->hasQuery())
        label += u'?' + url->query(QUrl::FullyEncoded);
    return label;
}

} // namespace tarvik::model
