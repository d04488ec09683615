/*
 * Matches request paths against route patterns one slash-separated segment at a time. The
 * constructor splits the pattern once; match() splits the raw path the same way and decodes each
 * piece afterwards, so an encoded slash (%2F) stays inside its segment.
 */
#include "RoutePattern.h"

namespace tarvik::testing {

QString percentDecode(const QByteArray& raw) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

RoutePattern::RoutePattern(QString pattern)
    : m_text(std::move(pattern))
    , m_segments(m_text.split(QLatin1Char('/'))) {}

// Parameter names are cut away: /scenes/:id and /scenes/:key both give /scenes/: and so compare
// equal.
QString RoutePattern::shape() const {
    QStringList out;
    out.reserve(m_segments.size());
    for (const QString& segment : m_segments) {
        if (segment.startsWith(QLatin1Char(':')) || segment.startsWith(QLatin1Char('*')))
            out.append(segment.left(1));
        else
            out.append(segment);
    }
    return out.join(QLatin1Char('/'));
}

std::optional<QMap<QString, QString>> RoutePattern::match(const QByteArray& rawPath) const {
    const QList<QByteArray> segments = rawPath.split('/');
    QMap<QString, QString> params;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const QString& want = m_segments[i];
        if (want.startsWith(QLatin1Char('*'))) {
            if (i != m_segments.size() - 1) {
                return std::nullopt; // a rest parameter must come last
            }
            QByteArrayList rest;
            for (qsizetype j = i; j < segments.size(); ++j) {
                rest.append(segments[j]);
            }
            params.insert(want.mid(1), percentDecode(rest.join('/')));
            return params;
        }
        if (i >= segments.size()) {
            return std::nullopt;
        }
        if (want.startsWith(QLatin1Char(':'))) {
            // A named parameter needs text, so /scenes/ does not match /scenes/:id.
            if (segments[i].isEmpty()) {
                return std::nullopt;
            }
            params.insert(want.mid(1), percentDecode(segments[i]));
        } else if (percentDecode(segments[i]) != want) {
            return std::nullopt;
        }
    }
    // Rejects paths with segments left over once the pattern is used up.
    if (segments.size() != m_segments.size()) {
        return std::nullopt;
    }
    return params;
}

} // namespace tarvik::testing
