#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik::testing {

// A path pattern such as "/api/scenes/:id/fetch" or "/storage/*key".
// ":name" matches one non-empty segment, "*name" (last segment only) the rest of the path, possibly
// empty. Literal segments compare with the decoded segment. The query is not part of the match.
class RoutePattern {
  public:
    explicit RoutePattern(QString pattern);

    // Matches a raw, not yet decoded path; the parameters come back percent-decoded. A "%2F" inside a
    // segment stays inside that segment.
    std::optional<QMap<QString, QString>> match(const QByteArray& rawPath) const;
    const QString& text() const { return m_text; }
    // The pattern with its parameter names left out ("/api/scenes/:/fetch"): two patterns with the
    // same shape match the same paths.
    QString shape() const;

  private:
    QString m_text;
    QStringList m_segments;
};

// Percent-decodes a path segment or query text into UTF-8 text.
QString percentDecode(const QByteArray& raw);

} // namespace tarvik::testing
