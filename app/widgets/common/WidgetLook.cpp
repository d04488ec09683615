/*
 * Turns payload words, hex texts and records into the icons, colours and maps that widget views
 * draw. The functions share no state and can be called in any order. Words that match nothing fall
 * to one grey, and badges and pairs become QVariantMaps, whose key names are what their readers
 * look up.
 */
#include "widgets/common/WidgetLook.h"

#include "kit/colour/HexColor.h"
#include "model/widgets/ListWidgetItem.h"

#include <algorithm>

namespace tarvik::widgets {

TrendLook trendLook(const std::optional<QString>& trend) {
    if (trend) {
        if (*trend == QLatin1String("up"))
            return {QStringLiteral("arrow.up.right"), kit::hexColor(u"3FB950")};
        if (*trend == QLatin1String("down"))
            return {QStringLiteral("arrow.down.right"), kit::hexColor(u"F85149")};
        if (*trend == QLatin1String("flat"))
            return {QStringLiteral("arrow.right"), kit::hexColor(u"8B949E")};
    }
    // A missing trend and an unmatched word, such as "Up" with a capital, both end here, with no
    // arrow and grey.
    return {QString(), kit::hexColor(u"8B949E")};
}

QString statusColorHex(const QString& word) {
    // Unlike in trendLook, case does not matter: "Running" is green. Surrounding spaces are kept,
    // so " running" is grey.
    const QString w = word.toLower();
    for (const char* s : {"healthy", "live", "running", "active"})
        if (w == QLatin1String(s))
            return QStringLiteral("3FB950");
    for (const char* s : {"expired", "deploying", "building", "pending"})
        if (w == QLatin1String(s))
            return QStringLiteral("FF9500");
    for (const char* s : {"unhealthy", "failed", "error", "down"})
        if (w == QLatin1String(s))
            return QStringLiteral("F85149");
    return QStringLiteral("8B949E");
}

QColor payloadColor(const QString& hex) {
    return kit::hexColor(hex);
}

QColor payloadColor(const std::optional<QString>& hex, const QString& fallbackHex) {
    return kit::hexColor(hex ? *hex : fallbackHex);
}

QVariantMap badgeLook(const model::ListWidgetBadge& badge) {
    QVariantMap m;
    m.insert(QStringLiteral("icon"), badge.icon.value_or(QString()));
    // A date wins over the text even when both are set.
    m.insert(QStringLiteral("text"), badge.date ? model::relativeTimeText(*badge.date) : badge.text);
    m.insert(QStringLiteral("hasColor"), badge.color.has_value());
    // The invalid QColor marks no colour, so hasColor has to be read before it.
    m.insert(QStringLiteral("color"), badge.color ? kit::hexColor(*badge.color) : QColor());
    return m;
}

QVariantList pairRows(const std::vector<model::KeyValuePair>& pairs, qsizetype count) {
    QVariantList rows;
    // With 3 pairs, a count of -1 or 5 gives 3 rows, 2 gives the first two, and 0 gives none.
    const qsizetype n = count < 0 ? qsizetype(pairs.size()) : std::min(count, qsizetype(pairs.size()));
    rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const auto& p = pairs[size_t(i)];
        QVariantMap m;
        const QString key = p.key();
        const auto color = p.color();
        m.insert(QStringLiteral("id"), key);
        m.insert(QStringLiteral("key"), key);
        m.insert(QStringLiteral("value"), p.value());
        m.insert(QStringLiteral("display"), p.displayValue());
        m.insert(QStringLiteral("icon"), p.icon().value_or(QString()));
        m.insert(QStringLiteral("colored"), color.has_value());
        m.insert(QStringLiteral("color"), color ? kit::hexColor(*color) : QColor());
        rows.push_back(m);
    }
    return rows;
}

QString moreText(qint64 hidden) {
    return QObject::tr("+ %1 more").arg(hidden);
}

} // namespace tarvik::widgets
